// The body rule of a flag the platform reads as false when left out: sent
// only when the plan holds true; and of a DNS name sent with its final dot.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "internal/resources/common/api_fields.h"

namespace common::fields {
namespace {

using tf::types::BoolValue;
using tf::types::StringValue;

TEST(ApiFieldsOnlyTrue, SendsAFlagOnlyWhenThePlanHoldsTrue) {
  const struct {
    BoolValue plan;
    std::optional<bool> sent;
  } cases[] = {
      {BoolValue::Known(true), true},
      {BoolValue::Known(false), std::nullopt},
      {BoolValue::Null(), std::nullopt},
      {BoolValue::Unknown(), std::nullopt},
  };
  for (const auto& c : cases) {
    tf::diag::Diagnostics diags;
    std::optional<bool> out;
    Send<SendRule::kOnlyTrue>(c.plan, BoolValue::Null(), out, diags);
    EXPECT_EQ(out, c.sent);
    EXPECT_FALSE(diags.HasError());
  }
}

TEST(ApiFieldsWithFinalDot, SendsANameWithOneFinalDot) {
  const struct {
    StringValue plan;
    std::string sent;
  } cases[] = {
      {StringValue::Known("example.com"), "example.com."},
      {StringValue::Known("example.com."), "example.com."},
      {StringValue::Known(""), ""},
      {StringValue::Null(), ""},
      {StringValue::Unknown(), ""},
  };
  for (const auto& c : cases) {
    tf::diag::Diagnostics diags;
    std::string out = "x";
    Send<SendRule::kWithFinalDot>(c.plan, StringValue::Null(), out, diags);
    EXPECT_EQ(out, c.sent);
    EXPECT_FALSE(diags.HasError());
  }
}

}  // namespace
}  // namespace common::fields
