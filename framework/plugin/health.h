// grpc.health.v1.Health for a plugin process: the client asks Check before
// it uses the plugin. A plain synchronous service, so that it needs no
// thread of its own (gRPC's default health service brings a callback queue
// with a pool of threads into every process).
#ifndef VELMORA_FRAMEWORK_PLUGIN_HEALTH_H_
#define VELMORA_FRAMEWORK_PLUGIN_HEALTH_H_

#include <atomic>
#include <string>

#include "framework/proto/health.grpc.pb.h"

namespace tf::plugin {

// Answers Check for the whole server ("") and for `service_name` with
// SERVING until Shutdown, then NOT_SERVING; any other name is NOT_FOUND.
// Thread-safe.
class HealthService final : public grpc::health::v1::Health::Service {
 public:
  explicit HealthService(std::string service_name) : service_name_(std::move(service_name)) {}

  grpc::Status Check(grpc::ServerContext* context, const grpc::health::v1::HealthCheckRequest* request,
                     grpc::health::v1::HealthCheckResponse* response) override;

  // From now on every known service answers NOT_SERVING.
  void Shutdown() { serving_.store(false); }

 private:
  const std::string service_name_;
  std::atomic<bool> serving_{true};
};

}  // namespace tf::plugin

#endif  // VELMORA_FRAMEWORK_PLUGIN_HEALTH_H_
