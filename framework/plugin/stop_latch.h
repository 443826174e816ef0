// A one-way switch a server waits on until something asks it to stop.
#ifndef VELMORA_FRAMEWORK_PLUGIN_STOP_LATCH_H_
#define VELMORA_FRAMEWORK_PLUGIN_STOP_LATCH_H_

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>

namespace tf::plugin {

// Thread-safe. Trigger never blocks for long, so gRPC handlers and the signal
// thread may call it; the first reason given is kept.
class StopLatch {
 public:
  void Trigger(std::string_view reason);
  // Blocks until Trigger has been called; returns the first reason.
  std::string Wait();
  bool Triggered() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool triggered_ = false;
  std::string reason_;
};

}  // namespace tf::plugin

#endif  // VELMORA_FRAMEWORK_PLUGIN_STOP_LATCH_H_
