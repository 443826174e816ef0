/*
 * Checks the formatters and parsers against time points built by At, which uses the chrono
 * calendar directly and so does not depend on the code under test.
 */
#include "base/timefmt.h"

#include <gtest/gtest.h>

namespace base {
namespace {

using namespace std::chrono;

SysTime At(int y, int mo, int d, int h, int mi, int s) {
  return SysTime(sys_days(year{y} / mo / d)) + hours(h) + minutes(mi) + seconds(s);
}

TEST(TimeFormat, RFC3339RoundTrips) {
  SysTime t = At(2024, 5, 1, 10, 0, 0) + milliseconds(500);
  // The half second is dropped here, not rounded; the Nano form on the next line keeps it.
  EXPECT_EQ(FormatRFC3339(t), "2024-05-01T10:00:00Z");
  EXPECT_EQ(FormatRFC3339Nano(t), "2024-05-01T10:00:00.5Z");
  auto back = ParseRFC3339("2024-05-01T10:00:00.5Z");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, t);
}

TEST(TimeFormat, RFC3339OffsetsAndRefusals) {
  auto t = ParseRFC3339("2024-05-01T12:30:00+02:30");
  ASSERT_TRUE(t.has_value());
  // 12:30 at two and a half hours ahead of UTC is 10:00 UTC.
  EXPECT_EQ(*t, At(2024, 5, 1, 10, 0, 0));
  // Refused are missing parts, a missing zone, month 13, a point without digits and trailing text.
  for (const char* bad : {"", "2024-05-01", "2024-05-01T10:00:00", "2024-13-01T10:00:00Z",
                          "2024-05-01T10:00:00.Z", "2024-05-01T10:00:00Zjunk"}) {
    EXPECT_FALSE(ParseRFC3339(bad).has_value()) << bad;
  }
}

TEST(TimeFormat, HTTPDateInAllThreeForms) {
  SysTime want = At(1994, 11, 6, 8, 49, 37);
  EXPECT_EQ(FormatHTTPDate(want), "Sun, 06 Nov 1994 08:49:37 GMT");
  for (const char* in : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                         "Sun Nov  6 08:49:37 1994"}) {
    auto t = ParseHTTPDate(in);
    ASSERT_TRUE(t.has_value()) << in;
    EXPECT_EQ(*t, want) << in;
  }
  EXPECT_FALSE(ParseHTTPDate("120").has_value());
}

}  // namespace
}  // namespace base
