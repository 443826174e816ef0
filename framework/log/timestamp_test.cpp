/*
 * Compares formatted timestamps with exact text, covering offsets on both sides of UTC and an
 * empty fraction.
 */
#include "framework/log/timestamp.h"

#include <gtest/gtest.h>

namespace tf::log {
namespace {

using namespace std::chrono;

TEST(Timestamp, SixFractionalDigitsAndZone) {
  // 2024-02-29T23:59:58.000042 UTC plus 123 ns that must be truncated away.
  const sys_days day = year(2024) / February / 29;
  // Two seconds before midnight on a leap day: +120 minutes has to cross into March, while -330
  // minutes stays on the 29th.
  const system_clock::time_point t = day + hours(23) + minutes(59) + seconds(58) + microseconds(42) + nanoseconds(123);
  struct Case {
    minutes offset;
    std::string want;
  };
  const Case kCases[] = {
      {minutes(0), "2024-02-29T23:59:58.000042Z"},
      {minutes(120), "2024-03-01T01:59:58.000042+02:00"},
      {minutes(-330), "2024-02-29T18:29:58.000042-05:30"},
  };
  for (const Case& c : kCases) EXPECT_EQ(FormatTimestamp(t, c.offset), c.want);
}

TEST(Timestamp, WholeSecondStillHasFraction) {
  const system_clock::time_point t = sys_days(year(1999) / December / 31);
  // A zero fraction must still print six digits, and the default offset must give "Z".
  EXPECT_EQ(FormatTimestamp(t), "1999-12-31T00:00:00.000000Z");
}

}  // namespace
}  // namespace tf::log
