// The one seam through which the retrying transport and the polling loops
// read the time and wait. Production code uses SystemWaitClock(); tests hand
// in a clock of their own so that waits of minutes run in microseconds.
#ifndef VELMORA_INTERNAL_VELMORACLIENT_WAIT_CLOCK_H_
#define VELMORA_INTERNAL_VELMORACLIENT_WAIT_CLOCK_H_

#include <chrono>

#include "base/context.h"
#include "base/error.h"
#include "base/timefmt.h"

namespace velmoraclient {

class WaitClock {
 public:
  virtual ~WaitClock() = default;
  // Monotonic time, for deadlines.
  virtual base::Clock::time_point Now() const = 0;
  // Wall-clock time, for HTTP dates.
  virtual base::SysTime WallNow() const = 0;
  // Waits for `d` or until `ctx` is done, whichever comes first; in the
  // second case returns the context's error (canceled or deadline exceeded).
  virtual base::Status SleepFor(const base::Context& ctx, std::chrono::nanoseconds d) const = 0;
};

// The steady clock, the system clock and Context::SleepFor. Stateless and
// safe for concurrent use; lives for the whole process.
const WaitClock& SystemWaitClock();

}  // namespace velmoraclient

#endif  // VELMORA_INTERNAL_VELMORACLIENT_WAIT_CLOCK_H_
