// Counts the calls a plugin server is serving, so that stopping waits for the
// calls in flight and for nothing else. The server's own shutdown deadline
// also waits for idle client connections, which a CLI keeps open until the
// plugin process has exited, so on its own it would always run out.
#ifndef VELMORA_FRAMEWORK_PLUGIN_CALL_TRACKER_H_
#define VELMORA_FRAMEWORK_PLUGIN_CALL_TRACKER_H_

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include <grpcpp/support/server_interceptor.h>

namespace tf::plugin {

// Thread-safe. Must outlive the server whose builder got its Factory().
class CallTracker {
 public:
  // An interceptor factory for grpc::ServerBuilder: every call of the server
  // counts from its start until the library is done with it.
  std::unique_ptr<grpc::experimental::ServerInterceptorFactoryInterface> Factory();

  // Waits until no call is in flight or `deadline` passes; true when none is.
  bool WaitIdle(std::chrono::steady_clock::time_point deadline);

  // Calls in flight now.
  int Active();

 private:
  friend class CountingInterceptor;
  void Started();
  void Ended();

  std::mutex mu_;
  std::condition_variable idle_;
  int active_ = 0;
};

}  // namespace tf::plugin

#endif  // VELMORA_FRAMEWORK_PLUGIN_CALL_TRACKER_H_
