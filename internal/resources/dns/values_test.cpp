// The DNS area's value functions: answer times and dotted names.
#include <gtest/gtest.h>

#include "internal/resources/common/dns_names_plan.h"
#include "internal/resources/common/time_values.h"

namespace dns {
namespace {

namespace types = tf::types;
using types::StringValue;

// The fraction is cut off, not rounded: 10:20:30.5+02:00 becomes 10:20:30+02:00, and it is not
// converted to UTC either. A missing time becomes null rather than an empty string.
TEST(TimeOr, WritesSecondsInTheTimesOwnOffset) {
  EXPECT_TRUE(common::nullableTime(std::nullopt).IsNull());
  auto utc = gen::ParseTime("2026-03-01T10:20:30.123456Z");
  ASSERT_TRUE(utc);
  EXPECT_EQ(common::nullableTime(*utc), StringValue::Known("2026-03-01T10:20:30Z"));
  auto east = gen::ParseTime("2026-03-01T10:20:30.5+02:00");
  ASSERT_TRUE(east);
  EXPECT_EQ(common::nullableTime(*east), StringValue::Known("2026-03-01T10:20:30+02:00"));
}

// Dotting twice changes nothing, so callers need not know which form they hold. The empty name
// stays empty instead of becoming ".", the DNS root.
TEST(WithTrailingDot, AddsOneDotToANonEmptyName) {
  EXPECT_EQ(common::withTrailingDot("example.com"), "example.com.");
  EXPECT_EQ(common::withTrailingDot("example.com."), "example.com.");
  EXPECT_EQ(common::withTrailingDot(""), "");
}

}  // namespace
}  // namespace dns
