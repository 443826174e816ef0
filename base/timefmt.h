// Time formats of the platform's API and of HTTP.
#ifndef VELMORA_BASE_TIMEFMT_H_
#define VELMORA_BASE_TIMEFMT_H_

#include <chrono>
#include <string>
#include <string_view>

#include "base/error.h"

namespace base {

using SysTime = std::chrono::sys_time<std::chrono::nanoseconds>;

// RFC 3339 in UTC: "2024-05-01T10:00:00Z".
std::string FormatRFC3339(SysTime t);
// RFC 3339 in UTC with the fraction of a second, trailing zeros dropped:
// "2024-05-01T10:00:00.5Z".
std::string FormatRFC3339Nano(SysTime t);
// Parses RFC 3339 with an optional fraction and a "Z" or ±hh:mm offset.
Result<SysTime> ParseRFC3339(std::string_view s);

// HTTP date (RFC 7231 IMF-fixdate): "Sun, 06 Nov 1994 08:49:37 GMT".
std::string FormatHTTPDate(SysTime t);
// Parses the IMF-fixdate, RFC 850 and asctime forms.
Result<SysTime> ParseHTTPDate(std::string_view s);

}  // namespace base

#endif  // VELMORA_BASE_TIMEFMT_H_
