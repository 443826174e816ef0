// A WaitClock for tests: time moves only when something waits, so waits of
// minutes take no time, and every wait is recorded.
#ifndef VELMORA_INTERNAL_VELMORACLIENT_TEST_CLOCK_H_
#define VELMORA_INTERNAL_VELMORACLIENT_TEST_CLOCK_H_

#include <vector>

#include "internal/velmoraclient/wait_clock.h"

namespace velmoraclient::testing {

class FakeWaitClock final : public WaitClock {
 public:
  base::Clock::time_point Now() const override { return start_ + elapsed_; }
  base::SysTime WallNow() const override { return wall_start_ + elapsed_; }
  base::Status SleepFor(const base::Context& ctx, std::chrono::nanoseconds d) const override {
    if (auto err = ctx.Err()) return std::unexpected(*err);
    sleeps_.push_back(d);
    elapsed_ += d;
    return {};
  }

  const std::vector<std::chrono::nanoseconds>& Sleeps() const { return sleeps_; }
  void SetWallStart(base::SysTime t) { wall_start_ = t; }

 private:
  base::Clock::time_point start_ = base::Clock::now();
  base::SysTime wall_start_ = base::SysTime(std::chrono::seconds(1'700'000'000));
  mutable std::chrono::nanoseconds elapsed_{0};
  mutable std::vector<std::chrono::nanoseconds> sleeps_;
};

}  // namespace velmoraclient::testing

#endif  // VELMORA_INTERNAL_VELMORACLIENT_TEST_CLOCK_H_
