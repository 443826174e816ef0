// The list conversions of the resources that send list inputs only when
// known and read back the platform's order.
#include "internal/resources/network/string_lists.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/types/primitive.h"

namespace network {
namespace {

namespace types = tf::types;

types::ListValue List(std::vector<std::string> items) {
  std::vector<types::AnyValue> values;
  for (auto& s : items) values.emplace_back(types::StringValue::Known(std::move(s)));
  return types::ListValue::Must(types::StringType(), std::move(values));
}

const types::ListValue kNull = types::ListValue::Null(types::StringType());
const types::ListValue kUnknown = types::ListValue::Unknown(types::StringType());

TEST(StringLists, OrEmptyIsNeverNull) {
  const base::Context ctx = base::Context::Background();
  struct Case {
    std::optional<gen::List<std::string>> answer;
    types::ListValue want;
  };
  const std::vector<Case> cases = {
      {std::nullopt, List({})},
      {gen::List<std::string>::Empty(), List({})},
      {gen::List<std::string>{"b", "a"}, List({"b", "a"})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stringListOrEmpty(ctx, c.answer), c.want) << c.want.String();
  }
}

TEST(StringLists, OnlyKnownListsAreSentAndAnEmptyOneAsAnArray) {
  struct Case {
    types::ListValue planned;
    std::optional<std::vector<std::string>> want;
  };
  const std::vector<Case> cases = {
      {kNull, std::nullopt},
      {kUnknown, std::nullopt},
      {List({}), std::vector<std::string>{}},
      {List({"x", "y"}), std::vector<std::string>{"x", "y"}},
  };
  for (const Case& c : cases) {
    tf::diag::Diagnostics diags;
    auto got = stringsIfKnown(c.planned, diags);
    EXPECT_FALSE(diags.HasError());
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.planned.String();
    if (!got) continue;
    EXPECT_EQ(static_cast<const std::vector<std::string>&>(*got), *c.want);
    EXPECT_FALSE(got->IsNull()) << "an empty list must go out as []";
  }
  // A list with an unknown element cannot be sent.
  tf::diag::Diagnostics diags;
  auto partial = types::ListValue::Must(types::StringType(), {types::StringValue::Known("a"), types::StringValue::Unknown()});
  EXPECT_FALSE(stringsIfKnown(partial, diags).has_value());
  EXPECT_TRUE(diags.HasError());
}

TEST(StringLists, TheHeldOrderStaysForTheSameMembers) {
  const base::Context ctx = base::Context::Background();
  struct Case {
    const char* name;
    types::ListValue held;
    types::ListValue answered;
    types::ListValue want;
  };
  const std::vector<Case> cases = {
      {"reordered", List({"b", "a"}), List({"a", "b"}), List({"b", "a"})},
      {"same", List({"a"}), List({"a"}), List({"a"})},
      {"both empty", List({}), List({}), List({})},
      {"a member more", List({"a"}), List({"a", "b"}), List({"a", "b"})},
      {"a member less", List({"a", "b"}), List({"b"}), List({"b"})},
      {"duplicates count", List({"a", "a", "b"}), List({"a", "b", "b"}), List({"a", "b", "b"})},
      {"held unknown", kUnknown, List({"b", "a"}), List({"b", "a"})},
      {"held null", kNull, List({}), List({})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keepHeldOrder(ctx, c.held, c.answered), c.want) << c.name;
  }
}

}  // namespace
}  // namespace network
