// The body rule of a flag the platform reads as false when left out: sent
// only when the plan holds true.
#include <gtest/gtest.h>

#include <optional>

#include "internal/resources/common/api_fields.h"

namespace common::fields {
namespace {

using tf::types::BoolValue;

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

}  // namespace
}  // namespace common::fields
