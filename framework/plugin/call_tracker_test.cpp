#include "framework/plugin/call_tracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace tf::plugin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The library makes one interceptor per call and deletes it when the call is
// over; the tests do the same by hand.
std::unique_ptr<grpc::experimental::Interceptor> StartCall(CallTracker& tracker) {
  return std::unique_ptr<grpc::experimental::Interceptor>(tracker.Factory()->CreateServerInterceptor(nullptr));
}

TEST(CallTracker, IdleAtOnceWithoutCalls) {
  CallTracker tracker;
  const auto start = Clock::now();
  EXPECT_TRUE(tracker.WaitIdle(start + 5s));
  EXPECT_LT(Clock::now() - start, 1s);
}

TEST(CallTracker, WaitsForTheCallsInFlightUntilTheDeadline) {
  CallTracker tracker;
  auto first = StartCall(tracker);
  auto second = StartCall(tracker);
  EXPECT_EQ(tracker.Active(), 2);
  EXPECT_FALSE(tracker.WaitIdle(Clock::now() + 20ms));

  first.reset();
  EXPECT_EQ(tracker.Active(), 1);
  std::thread ends([&] {
    std::this_thread::sleep_for(30ms);
    second.reset();
  });
  EXPECT_TRUE(tracker.WaitIdle(Clock::now() + 10s));
  EXPECT_EQ(tracker.Active(), 0);
  ends.join();
}

}  // namespace
}  // namespace tf::plugin
