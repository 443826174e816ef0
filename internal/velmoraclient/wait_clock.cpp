/*
 * Implements WaitClock by forwarding to the base and standard clocks, and hands out one shared
 * instance.
 */
#include "internal/velmoraclient/wait_clock.h"

namespace velmoraclient {
namespace {

class SystemClock final : public WaitClock {
 public:
  base::Clock::time_point Now() const override { return base::Clock::now(); }
  base::SysTime WallNow() const override {
    return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
  }
  base::Status SleepFor(const base::Context& ctx, std::chrono::nanoseconds d) const override {
    // Where the clock's tick is coarser than a nanosecond, the cast drops the remainder,
    // shortening the wait.
    return ctx.SleepFor(std::chrono::duration_cast<base::Clock::duration>(d));
  }
};

}  // namespace

const WaitClock& SystemWaitClock() {
  static const SystemClock clock;
  return clock;
}

}  // namespace velmoraclient
