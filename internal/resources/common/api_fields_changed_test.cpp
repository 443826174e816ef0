// The body rule of an update that sends only what the plan changes against
// the prior state.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/gen/types.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/api_fields.h"

namespace common::fields {
namespace {

namespace types = tf::types;
using types::StringValue;

// Runs Send with SendRule::kChanged on pairs of planned and prior values and checks the optional
// request field it fills, where an empty optional means the field is left out of the body. Texts,
// enumerations, flags, integers and lists are covered. A value equal to the prior one and an
// unknown one are left out. Null depends on the type: a text that had content is sent as "", while
// an enumeration or a list is left out.
struct changedState : gen::StringEnum {
  using gen::StringEnum::StringEnum;
};

types::ListValue ChangedList(std::vector<types::AnyValue> v) {
  return types::ListValue::Must(types::StringType(), std::move(v));
}

TEST(ApiFieldsChanged, SendsATextWhenItsTextDiffersAndNeverAnUnknownOne) {
  const struct {
    const char* name;
    StringValue plan, prior;
    // nullopt means left out, while "" means sent empty. So a null plan over "a" expects "", which
    // clears the text, but a null plan over "" expects nothing, as the two count as the same text.
    std::optional<std::string> sent;
  } cases[] = {
      {"same", StringValue::Known("a"), StringValue::Known("a"), std::nullopt},
      {"changed", StringValue::Known("b"), StringValue::Known("a"), "b"},
      {"emptied", StringValue::Known(""), StringValue::Known("a"), ""},
      {"removed", StringValue::Null(), StringValue::Known("a"), ""},
      {"null and empty", StringValue::Null(), StringValue::Known(""), std::nullopt},
      {"unknown", StringValue::Unknown(), StringValue::Known("a"), std::nullopt},
  };
  for (const auto& c : cases) {
    // Fresh for each row, as is out, so no row can pass on what an earlier one left behind.
    tf::diag::Diagnostics diags;
    std::optional<std::string> out;
    Send<SendRule::kChanged>(c.plan, c.prior, out, diags);
    EXPECT_EQ(out, c.sent) << c.name;
    EXPECT_FALSE(diags.HasError()) << c.name;
  }
}

TEST(ApiFieldsChanged, SendsAKnownEnumerationFlagOrIntegerThatIsNotThePriorOne) {
  tf::diag::Diagnostics diags;
  std::optional<changedState> state;
  // The calls share one optional, so the cases that leave it empty come before the one that fills
  // it.
  Send<SendRule::kChanged>(StringValue::Known("active"), StringValue::Known("active"), state, diags);
  EXPECT_FALSE(state);
  Send<SendRule::kChanged>(StringValue::Unknown(), StringValue::Known("active"), state, diags);
  EXPECT_FALSE(state);
  Send<SendRule::kChanged>(StringValue::Null(), StringValue::Known("active"), state, diags);
  EXPECT_FALSE(state);
  Send<SendRule::kChanged>(StringValue::Known("disabled"), StringValue::Null(), state, diags);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->Value(), "disabled");

  std::optional<bool> flag;
  Send<SendRule::kChanged>(types::BoolValue::Known(true), types::BoolValue::Known(true), flag, diags);
  EXPECT_FALSE(flag);
  Send<SendRule::kChanged>(types::BoolValue::Known(false), types::BoolValue::Known(true), flag, diags);
  // An empty optional does not equal false, so this passes only if false was really sent.
  EXPECT_EQ(flag, false);

  std::optional<std::int64_t> ttl;
  Send<SendRule::kChanged>(types::Int64Value::Unknown(), types::Int64Value::Known(3600), ttl, diags);
  EXPECT_FALSE(ttl);
  Send<SendRule::kChanged>(types::Int64Value::Known(900), types::Int64Value::Known(3600), ttl, diags);
  EXPECT_EQ(ttl, 900);
  EXPECT_FALSE(diags.HasError());
}

TEST(ApiFieldsChanged, SendsAListWhoseMembersChangedWithItsKnownElements) {
  const types::ListValue prior = ChangedList({StringValue::Known("email"), StringValue::Known("openid")});
  const struct {
    const char* name;
    types::ListValue plan, prior;
    // Order alone is no change, so the reordered row sends nothing. A changed list goes out whole
    // and in planned order, less its null elements: "openid" and null give {"openid"}.
    std::optional<std::vector<std::string>> sent;
  } cases[] = {
      {"reordered", ChangedList({StringValue::Known("openid"), StringValue::Known("email")}), prior, std::nullopt},
      {"changed", ChangedList({StringValue::Known("openid"), StringValue::Known("groups")}), prior,
       std::vector<std::string>{"openid", "groups"}},
      {"a null element", ChangedList({StringValue::Known("openid"), StringValue::Null()}), prior,
       std::vector<std::string>{"openid"}},
      {"no prior", ChangedList({StringValue::Known("openid")}), types::ListValue::Null(types::StringType()),
       std::vector<std::string>{"openid"}},
      {"unknown", types::ListValue::Unknown(types::StringType()), prior, std::nullopt},
      {"null", types::ListValue::Null(types::StringType()), prior, std::nullopt},
  };
  for (const auto& c : cases) {
    tf::diag::Diagnostics diags;
    std::optional<gen::List<std::string>> out;
    Send<SendRule::kChanged>(c.plan, c.prior, out, diags);
    EXPECT_EQ(out.has_value(), c.sent.has_value()) << c.name;
    // Presence is compared above without stopping the test, so both sides are checked before they
    // are dereferenced.
    if (out && c.sent) {
      EXPECT_EQ(static_cast<const std::vector<std::string>&>(*out), *c.sent) << c.name;
    }
  }
}

}  // namespace
}  // namespace common::fields
