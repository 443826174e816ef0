// API times as state text in UTC.
#include "internal/resources/common/time_values.h"

#include <gtest/gtest.h>

namespace common {
namespace {

// The fraction .987654321 must be cut, since rounding would give 08:30:01. The last row has a
// negative offset, which is added back: 00:15:09 plus 5:30 is 05:45:09.
TEST(CertificateValues, TimePtrIsUTCWithWholeSeconds) {
  struct Case {
    const char* in;
    const char* want;
  };
  const Case cases[] = {
      {"2025-03-01T08:30:00Z", "2025-03-01T08:30:00Z"},
      {"2025-03-01T08:30:00.987654321Z", "2025-03-01T08:30:00Z"},
      {"2025-03-01T10:30:00+02:00", "2025-03-01T08:30:00Z"},
      {"2025-03-01T00:15:09-05:30", "2025-03-01T05:45:09Z"},
  };
  for (const Case& c : cases) {
    auto t = gen::ParseTime(c.in);
    ASSERT_TRUE(t) << c.in;
    // An absent result becomes a text that equals no expected value, so it fails the row instead
    // of dereferencing an empty optional.
    EXPECT_EQ(utcTime(*t).value_or("<absent>"), c.want) << c.in;
  }
  EXPECT_FALSE(utcTime(std::nullopt).has_value());
}

// Two hours off 14:00:00.75 leaves 12:00:00.75, and the expected text shows the fraction cut, not
// rounded up.
TEST(TimeOrNull, WritesTheInstantInUTCWithWholeSeconds) {
  auto t = gen::ParseTime("2024-05-01T14:00:00.75+02:00");
  ASSERT_TRUE(t) << t.error().Text();
  EXPECT_EQ(nullableUTCTime(*t).ValueString(), "2024-05-01T12:00:00Z");
  EXPECT_TRUE(nullableUTCTime(std::nullopt).IsNull());
}

// The .250 row shows the one change made to the text: the trailing zero goes, while the digits and
// offset stay.
TEST(ExactTime, KeepsTheFractionAndTheOffsetTheAPIWrote) {
  struct Case {
    const char* in;
    const char* want;
  };
  const Case cases[] = {
      {"2025-03-01T08:30:00Z", "2025-03-01T08:30:00Z"},
      {"2025-03-01T08:30:00.987654321Z", "2025-03-01T08:30:00.987654321Z"},
      {"2025-03-01T10:30:00.250+02:00", "2025-03-01T10:30:00.25+02:00"},
      {"2025-03-01T00:15:09.5-05:30", "2025-03-01T00:15:09.5-05:30"},
  };
  for (const Case& c : cases) {
    auto t = gen::ParseTime(c.in);
    ASSERT_TRUE(t) << c.in;
    EXPECT_EQ(exactTime(*t), c.want) << c.in;
    EXPECT_EQ(nullableExactTime(*t).ValueString(), c.want) << c.in;
  }
  EXPECT_TRUE(nullableExactTime(std::nullopt).IsNull());
}

}  // namespace
}  // namespace common
