/*
 * Exercises cancellation, deadlines, sleeping and callbacks through the public handle, using real
 * threads and the steady clock. Upper time limits are generous and lower ones exact, so a slow
 * machine should not fail them.
 */
#include "base/context.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace base {
namespace {

using namespace std::chrono_literals;

// The cancel travels from root through child to grandchild, whose own hour-long deadline plays no
// part. The 2s limit only has to tell an early wake from the full 10s sleep.
TEST(Context, CancelReachesEveryDescendantAndWakesSleepers) {
  Context root = Context::Background().WithCancel();
  Context child = root.WithCancel();
  Context grandchild = child.WithTimeout(1h);
  std::thread canceller([&] {
    std::this_thread::sleep_for(20ms);
    root.Cancel();
  });
  auto start = Clock::now();
  Status slept = grandchild.SleepFor(10s);
  canceller.join();
  ASSERT_FALSE(slept.has_value());
  EXPECT_EQ(slept.error().Text(), "context canceled");
  EXPECT_TRUE(slept.error().Is(ErrorKind::kCanceled));
  EXPECT_LT(Clock::now() - start, 2s);
  EXPECT_TRUE(child.Done());
}

TEST(Context, CancellingAChildLeavesTheParentRunning) {
  Context root = Context::Background();
  Context child = root.WithCancel();
  child.Cancel();
  EXPECT_TRUE(child.Done());
  EXPECT_FALSE(root.Done());
  // A child made from an already cancelled context starts cancelled.
  EXPECT_TRUE(child.WithCancel().Done());
}

TEST(Context, DeadlineEndsSleepWithDeadlineExceeded) {
  Context ctx = Context::Background().WithTimeout(30ms);
  Status slept = ctx.SleepFor(10s);
  ASSERT_FALSE(slept.has_value());
  EXPECT_TRUE(slept.error().Is(ErrorKind::kDeadlineExceeded));
  EXPECT_EQ(slept.error().Text(), "context deadline exceeded");
}

TEST(Context, EffectiveDeadlineIsTheEarliestOfTheChain) {
  Context outer = Context::Background().WithTimeout(50ms);
  Context inner = outer.WithTimeout(1h);
  ASSERT_TRUE(inner.Deadline().has_value());
  // Exact equality holds because the child copies the parent's time point and the later one-hour
  // deadline does not replace it.
  EXPECT_EQ(*inner.Deadline(), *outer.Deadline());
}

TEST(Context, SleepWithoutCancellationSleepsTheWholeTime) {
  Context ctx = Context::Background();
  auto start = Clock::now();
  EXPECT_TRUE(ctx.SleepFor(15ms).has_value());
  EXPECT_GE(Clock::now() - start, 15ms);
}

TEST(Context, OnDoneRunsOnceOnCancelAndAtOnceWhenAlreadyDone) {
  Context ctx = Context::Background().WithCancel();
  std::atomic<int> calls = 0;
  ctx.OnDone([&] { ++calls; });
  // Adding 100 makes a failed removal obvious: the first check would see 101 instead of 1.
  auto removed = ctx.OnDone([&] { calls += 100; });
  ctx.RemoveCallback(removed);
  ctx.Cancel();
  ctx.Cancel();
  EXPECT_EQ(calls, 1);
  // Registered after the cancel, so it runs inside this call and brings the count to 2.
  ctx.OnDone([&] { ++calls; });
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace base
