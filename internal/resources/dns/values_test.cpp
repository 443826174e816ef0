// The DNS area's value functions: answer times and kept inputs.
#include "internal/resources/dns/values.h"

#include <gtest/gtest.h>

namespace dns {
namespace {

namespace types = tf::types;
using types::Float64Value;
using types::Int64Value;
using types::StringValue;

TEST(TimeOr, WritesSecondsInTheTimesOwnOffset) {
  EXPECT_TRUE(timeOr(std::nullopt).IsNull());
  auto utc = gen::ParseTime("2026-03-01T10:20:30.123456Z");
  ASSERT_TRUE(utc);
  EXPECT_EQ(timeOr(*utc), StringValue::Known("2026-03-01T10:20:30Z"));
  auto east = gen::ParseTime("2026-03-01T10:20:30.5+02:00");
  ASSERT_TRUE(east);
  EXPECT_EQ(timeOr(*east), StringValue::Known("2026-03-01T10:20:30+02:00"));
}

TEST(KeptValues, TheAnswerWinsAndAnAbsentFieldKeepsAKnownValue) {
  EXPECT_EQ(keptString(StringValue::Known("a"), "b"), StringValue::Known("b"));
  EXPECT_EQ(keptString(StringValue::Known(""), std::nullopt), StringValue::Known(""));
  EXPECT_EQ(keptString(StringValue::Known("/"), std::nullopt), StringValue::Known("/"));
  EXPECT_TRUE(keptString(StringValue::Unknown(), std::nullopt).IsNull());
  EXPECT_TRUE(keptString(StringValue::Null(), std::nullopt).IsNull());

  EXPECT_EQ(keptInt64(Int64Value::Known(5), 7), Int64Value::Known(7));
  EXPECT_EQ(keptInt64(Int64Value::Known(5), std::nullopt), Int64Value::Known(5));
  EXPECT_TRUE(keptInt64(Int64Value::Unknown(), std::nullopt).IsNull());

  // A configured number keeps its text when the answer is the same double.
  auto text = tf::tftypes::Number::Parse("0.1");
  ASSERT_TRUE(text);
  auto configured = Float64Value::KnownNumber(*text);
  EXPECT_EQ(keptFloat64(configured, 0.1).ValueNumber(), *text);
  EXPECT_EQ(keptFloat64(configured, 0.25), Float64Value::Known(0.25));
  EXPECT_EQ(keptFloat64(Float64Value::Known(0.3), std::nullopt), Float64Value::Known(0.3));
  EXPECT_TRUE(keptFloat64(Float64Value::Unknown(), std::nullopt).IsNull());
}

TEST(WithTrailingDot, AddsOneDotToANonEmptyName) {
  EXPECT_EQ(withTrailingDot("example.com"), "example.com.");
  EXPECT_EQ(withTrailingDot("example.com."), "example.com.");
  EXPECT_EQ(withTrailingDot(""), "");
}

}  // namespace
}  // namespace dns
