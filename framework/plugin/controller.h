// plugin.GRPCController: the client's way to ask the plugin process to exit.
#ifndef VELMORA_FRAMEWORK_PLUGIN_CONTROLLER_H_
#define VELMORA_FRAMEWORK_PLUGIN_CONTROLLER_H_

#include <functional>

#include "framework/proto/plugin.grpc.pb.h"

namespace tf::plugin {

// Answers Shutdown at once after calling `on_shutdown`, which must only
// signal (a gRPC server cannot be shut down from inside one of its own
// handlers: it would wait for that handler). Thread-safe if `on_shutdown` is.
class ControllerService final : public ::plugin::GRPCController::Service {
 public:
  explicit ControllerService(std::function<void()> on_shutdown) : on_shutdown_(std::move(on_shutdown)) {}

  grpc::Status Shutdown(grpc::ServerContext* context, const ::plugin::Empty* request,
                        ::plugin::Empty* response) override;

 private:
  std::function<void()> on_shutdown_;
};

}  // namespace tf::plugin

#endif  // VELMORA_FRAMEWORK_PLUGIN_CONTROLLER_H_
