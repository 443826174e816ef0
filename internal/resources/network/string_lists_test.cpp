// The rules by which the descriptions read lists of strings the platform
// answers in an order of its own, and send list inputs only when known.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/types/primitive.h"
#include "internal/resources/common/api_fields.h"
#include "internal/resources/common/test_values.h"

namespace network {
namespace {

namespace types = tf::types;
namespace fields = common::fields;

using common::testing::Strings;

// A list the answer may leave out, read never null (`zero_if_absent`).
types::ListValue stringListOrEmpty(const base::Context&, const std::optional<gen::List<std::string>>& list) {
  tf::diag::Diagnostics diags;
  return fields::Read<fields::ReadRule::kZeroIfAbsent>(types::ListValue::Null(types::StringType()), list, diags);
}

// A list a body always holds, sent as planned: one left unset is left out
// of the request, which here reads as none.
std::optional<gen::List<std::string>> stringsIfKnown(const types::ListValue& list, tf::diag::Diagnostics& diags) {
  gen::List<std::string> out;
  fields::Send<fields::SendRule::kAsPlanned>(list, list, out, diags);
  if (out.IsNull()) return std::nullopt;
  return out;
}

// A list the answer always holds, read in the held order for the same
// members (`same_members`).
types::ListValue keepHeldOrder(const base::Context&, const types::ListValue& held, const types::ListValue& answered) {
  std::vector<std::string> strings;
  (void)answered.ElementsAs(strings);
  tf::diag::Diagnostics diags;
  return fields::Read<fields::ReadRule::kSameMembers>(held, gen::List<std::string>(strings), diags);
}

// A list the answer may leave out, read in the held order for the same
// members and null while none is held (`same_members_empty_unless_null`).
types::ListValue answeredInputList(const base::Context&, const types::ListValue& held,
                                   const std::optional<gen::List<std::string>>& answered) {
  tf::diag::Diagnostics diags;
  return fields::Read<fields::ReadRule::kSameMembersEmptyUnlessNull>(held, answered, diags);
}

const types::ListValue kNull = types::ListValue::Null(types::StringType());
const types::ListValue kUnknownList = types::ListValue::Unknown(types::StringType());

TEST(StringLists, OrEmptyIsNeverNull) {
  const base::Context ctx = base::Context::Background();
  struct Case {
    std::optional<gen::List<std::string>> answer;
    types::ListValue want;
  };
  const std::vector<Case> cases = {
      {std::nullopt, Strings({})},
      {gen::List<std::string>::Empty(), Strings({})},
      {gen::List<std::string>{"b", "a"}, Strings({"b", "a"})},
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
      {kUnknownList, std::nullopt},
      {Strings({}), std::vector<std::string>{}},
      {Strings({"x", "y"}), std::vector<std::string>{"x", "y"}},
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
      {"reordered", Strings({"b", "a"}), Strings({"a", "b"}), Strings({"b", "a"})},
      {"same", Strings({"a"}), Strings({"a"}), Strings({"a"})},
      {"both empty", Strings({}), Strings({}), Strings({})},
      {"a member more", Strings({"a"}), Strings({"a", "b"}), Strings({"a", "b"})},
      {"a member less", Strings({"a", "b"}), Strings({"b"}), Strings({"b"})},
      {"duplicates count", Strings({"a", "a", "b"}), Strings({"a", "b", "b"}), Strings({"a", "b", "b"})},
      {"held unknown", kUnknownList, Strings({"b", "a"}), Strings({"b", "a"})},
      {"held null", kNull, Strings({}), Strings({})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keepHeldOrder(ctx, c.held, c.answered), c.want) << c.name;
  }
}

// What an answer makes of an optional list input, whatever was held: an
// import (null held) reads the platform's members, none answered keeps a
// null null and is [] otherwise, and the held order stays for the same
// members only.
TEST(StringLists, AnAnsweredInputListIsThePlatformsInTheHeldOrder) {
  const base::Context ctx = base::Context::Background();
  struct Case {
    const char* name;
    types::ListValue held;
    std::optional<gen::List<std::string>> answered;
    types::ListValue want;
  };
  const std::vector<Case> cases = {
      {"imported", kNull, gen::List<std::string>{"a", "b"}, Strings({"a", "b"})},
      {"imported, none", kNull, std::nullopt, kNull},
      {"reordered", Strings({"b", "a"}), gen::List<std::string>{"a", "b"}, Strings({"b", "a"})},
      {"changed outside", Strings({"b", "a"}), gen::List<std::string>{"a", "c"}, Strings({"a", "c"})},
      {"held empty, none", Strings({}), std::nullopt, Strings({})},
      {"held empty, answered empty", Strings({}), gen::List<std::string>::Empty(), Strings({})},
      {"removed outside", Strings({"a"}), std::nullopt, Strings({})},
      {"held unknown", kUnknownList, gen::List<std::string>{"a"}, Strings({"a"})},
      {"held unknown, none", kUnknownList, std::nullopt, Strings({})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answeredInputList(ctx, c.held, c.answered), c.want) << c.name;
  }
}

}  // namespace
}  // namespace network
