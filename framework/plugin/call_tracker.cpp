/*
 * Ties the count to object lifetime: the factory makes one CountingInterceptor per call, whose
 * constructor adds one and whose destructor takes one off. The count sits in CallTracker behind a
 * mutex, and its return to zero wakes a thread blocked in WaitIdle. The factory and the
 * interceptors hold plain references, so the tracker must outlive them all.
 */
#include "framework/plugin/call_tracker.h"

namespace tf::plugin {

// One per call: the library makes it when the call starts and deletes it
// when the call is over.
class CountingInterceptor final : public grpc::experimental::Interceptor {
 public:
  explicit CountingInterceptor(CallTracker& tracker) : tracker_(tracker) { tracker_.Started(); }
  ~CountingInterceptor() override { tracker_.Ended(); }
  // Without Proceed the intercepted batch would never go on.
  void Intercept(grpc::experimental::InterceptorBatchMethods* methods) override { methods->Proceed(); }

 private:
  CallTracker& tracker_;
};

namespace {

class CountingFactory final : public grpc::experimental::ServerInterceptorFactoryInterface {
 public:
  explicit CountingFactory(CallTracker& tracker) : tracker_(tracker) {}
  grpc::experimental::Interceptor* CreateServerInterceptor(grpc::experimental::ServerRpcInfo*) override {
    return new CountingInterceptor(tracker_);
  }

 private:
  CallTracker& tracker_;
};

}  // namespace

std::unique_ptr<grpc::experimental::ServerInterceptorFactoryInterface> CallTracker::Factory() {
  return std::make_unique<CountingFactory>(*this);
}

bool CallTracker::WaitIdle(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mu_);
  return idle_.wait_until(lock, deadline, [this] { return active_ == 0; });
}

int CallTracker::Active() {
  std::lock_guard lock(mu_);
  return active_;
}

void CallTracker::Started() {
  std::lock_guard lock(mu_);
  ++active_;
}

void CallTracker::Ended() {
  std::lock_guard lock(mu_);
  // WaitIdle's condition can only become true at zero, so other decrements wake nobody.
  if (--active_ == 0) idle_.notify_all();
}

}  // namespace tf::plugin
