// Text helpers whose output matches what the platform's users see from its
// other tools: Go's %q quoting, %v of floats, and Go's duration form.
#ifndef VELMORA_BASE_TEXT_H_
#define VELMORA_BASE_TEXT_H_

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// A double-quoted literal with Go's escapes: \a \b \f \n \r \t \v \\ \",
// \xNN for other control bytes and invalid UTF-8, \u00NN for C1 controls.
// Printable UTF-8 is kept as it is.
std::string Quote(std::string_view s);

// A duration as "2m0s", "1.5s", "100ms", "1h0m0s", "0s" (largest unit
// first, leading zero units left out, sub-second durations in ms/µs/ns).
std::string FormatDuration(std::chrono::nanoseconds d);

// A float64 in its default text form (Go's %v): the shortest text that
// reads back to the same value, with an exponent when the decimal exponent
// is below -4 or at least 6 ("0.1", "123456", "1.234567e+06", "1.5e-05").
std::string FormatFloat(double v);

std::string_view TrimSpace(std::string_view s);
std::string ToLower(std::string_view s);
std::string Join(const std::vector<std::string>& parts, std::string_view sep);
std::vector<std::string> Split(std::string_view s, std::string_view sep);

}  // namespace base

#endif  // VELMORA_BASE_TEXT_H_
