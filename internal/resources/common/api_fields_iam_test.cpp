// A field the answer may leave out, read as the type's zero in its place:
// the identity records leave out an empty description and a flag that is
// not set.
#include "internal/resources/common/api_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace common {
namespace {

namespace types = tf::types;
using fields::ReadRule;

// The held value varies over null, unknown and known text while the answer is absent, to show that
// it has no say under this rule: the "text, absent" row holds "old" and must still read as a known
// "". That sets the rule apart from one that keeps the held value and from the plain copy, which
// would read null.
TEST(ApiFieldsZeroIfAbsent, AnAbsentTextIsEmptyAndAPresentOneAsAnswered) {
  struct Case {
    const char* name;
    types::StringValue held;
    std::optional<std::string> answer;
    types::StringValue want;
  };
  // An absent answer and an answered "" must land on the same known "", so a description that is
  // left out and one that is answered empty give the same state.
  const std::vector<Case> cases = {
      {"null, absent", types::StringValue::Null(), std::nullopt, types::StringValue::Known("")},
      {"unknown, absent", types::StringValue::Unknown(), std::nullopt, types::StringValue::Known("")},
      {"text, absent", types::StringValue::Known("old"), std::nullopt, types::StringValue::Known("")},
      {"null, empty", types::StringValue::Null(), std::string(), types::StringValue::Known("")},
      {"null, text", types::StringValue::Null(), std::string("ci"), types::StringValue::Known("ci")},
      {"text, other text", types::StringValue::Known("old"), std::string("new"), types::StringValue::Known("new")},
  };
  // Diagnostics are made anew for each row, so an error is reported under the name of the row that
  // raised it.
  for (const Case& c : cases) {
    tf::diag::Diagnostics diags;
    const types::StringValue got = fields::Read<ReadRule::kZeroIfAbsent>(c.held, c.answer, diags);
    EXPECT_EQ(got, c.want) << c.name;
    EXPECT_FALSE(diags.HasError()) << c.name;
  }
}

// Absent and false both read as a known false, and null is not a possible outcome, which is why
// the wanted value is a plain bool that is wrapped in Known for the comparison.
TEST(ApiFieldsZeroIfAbsent, AnAbsentFlagIsFalse) {
  struct Case {
    const char* name;
    std::optional<bool> answer;
    bool want;
  };
  const std::vector<Case> cases = {
      {"absent", std::nullopt, false},
      {"false", false, false},
      {"true", true, true},
  };
  for (const Case& c : cases) {
    tf::diag::Diagnostics diags;
    const types::BoolValue got = fields::Read<ReadRule::kZeroIfAbsent>(types::BoolValue::Null(), c.answer, diags);
    EXPECT_EQ(got, types::BoolValue::Known(c.want)) << c.name;
  }
}

// The zero follows the field's type, so an absent integer is a known 0. The second read, answered
// 7, shows that the zero fills in only for an absent answer.
TEST(ApiFieldsZeroIfAbsent, AnAbsentCountIsZero) {
  tf::diag::Diagnostics diags;
  EXPECT_EQ(fields::Read<ReadRule::kZeroIfAbsent>(types::Int64Value::Null(), std::optional<std::int64_t>(), diags),
            types::Int64Value::Known(0));
  EXPECT_EQ(fields::Read<ReadRule::kZeroIfAbsent>(types::Int64Value::Null(), std::optional<std::int64_t>(7), diags),
            types::Int64Value::Known(7));
}

// For sets and maps the zero is a known collection without elements. Each check asks for not null
// as well as for no elements, because a null collection and an empty one are different values in
// state.
TEST(ApiFieldsZeroIfAbsent, AnAbsentCollectionIsEmpty) {
  tf::diag::Diagnostics diags;
  const auto set = fields::Read<ReadRule::kZeroIfAbsent>(types::SetValue::Null(types::StringType()),
                                                         std::optional<gen::List<std::string>>(), diags);
  EXPECT_FALSE(set.IsNull());
  EXPECT_TRUE(set.Elements().empty());
  const auto tags = fields::Read<ReadRule::kZeroIfAbsent>(types::MapValue::Null(types::StringType()),
                                                          std::optional<gen::Tags>(), diags);
  EXPECT_FALSE(tags.IsNull());
  EXPECT_TRUE(tags.Elements().empty());
  // The held set is null here too, so the one element can only have come from the answer.
  const auto answered = fields::Read<ReadRule::kZeroIfAbsent>(
      types::SetValue::Null(types::StringType()), std::optional<gen::List<std::string>>({"p-1"}), diags);
  EXPECT_EQ(answered.Elements().size(), 1u);
  // All three reads add to the same diagnostics, so this one check at the end covers them all.
  EXPECT_FALSE(diags.HasError());
}

}  // namespace
}  // namespace common
