/*
 * Keeps one flag and one reason under a mutex, so a stop request made on one thread releases those
 * waiting on others.
 */
#include "framework/plugin/stop_latch.h"

namespace tf::plugin {

void StopLatch::Trigger(std::string_view reason) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (triggered_) return;
    triggered_ = true;
    reason_ = reason;
  }
  cv_.notify_all();
}

std::string StopLatch::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate covers a Trigger that came earlier, and spurious wakeups.
  cv_.wait(lock, [this] { return triggered_; });
  return reason_;
}

bool StopLatch::Triggered() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return triggered_;
}

}  // namespace tf::plugin
