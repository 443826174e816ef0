/*
 * Formats a system-clock time as fixed-width date, time, microseconds and zone, using the chrono
 * calendar types.
 */
#include "framework/log/timestamp.h"

#include <cstdlib>

#include <fmt/format.h>

namespace tf::log {

std::string FormatTimestamp(std::chrono::system_clock::time_point t, std::chrono::minutes utc_offset) {
  using namespace std::chrono;
  // The offset is added before the split into day and time, so the date rolls over with it. floor
  // rounds towards the past, which keeps the time of day non-negative before 1970 too.
  const sys_time<microseconds> local{floor<microseconds>(t.time_since_epoch()) + utc_offset};
  const sys_days day = floor<days>(local);
  const year_month_day ymd{day};
  const hh_mm_ss<microseconds> tod{local - day};

  std::string zone = "Z";
  if (utc_offset != minutes(0)) {
    // The sign is printed separately, so the division needs the magnitude: -330 becomes 330, then
    // 5 and 30, giving "-05:30".
    const long total = std::labs(static_cast<long>(utc_offset.count()));
    zone = fmt::format("{}{:02}:{:02}", utc_offset.count() < 0 ? '-' : '+', total / 60, total % 60);
  }
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}{}", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), tod.hours().count(),
                     tod.minutes().count(), tod.seconds().count(), tod.subseconds().count(), zone);
}

}  // namespace tf::log
