// The read rules of a list of strings the platform holds none of both when
// it is left out and when it is empty: which form of none stands, and whose
// order a list of the same members keeps.
#include "internal/resources/common/api_fields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "api/gen/types.h"
#include "internal/resources/common/test_values.h"

namespace common::fields {
namespace {

namespace types = tf::types;
using common::testing::Strings;

// Runs three rules over the same held list and answer, so that each row shows where they part.
// They agree on a changed answer and differ in which none they give and in whose order stands.
TEST(ApiFieldsLists, EachRuleKeepsItsFormOfNoneAndItsOrder) {
  const types::ListValue null_list = types::ListValue::Null(types::StringType());
  const types::ListValue unknown_list = types::ListValue::Unknown(types::StringType());
  using Ids = std::optional<gen::List<std::string>>;
  struct Case {
    const char* what;
    types::ListValue held;
    Ids got;
    // None is null only over a held null. Over an unknown, a known empty list or ["a"] it is a
    // known empty list.
    types::ListValue or_empty;       // kSameMembersEmptyUnlessNull
    // None is a known empty list only when the held list was itself known and empty. Over ["a"] or
    // an unknown it is null.
    types::ListValue keeping_empty;  // kSameMembersKeepingEmpty
    // Chooses its none as the column before does, but takes the answer's order: held ["a", "b"]
    // answered ["b", "a"] gives ["b", "a"].
    types::ListValue keep_empty;     // kKeepEmpty
  };
  // Members are compared with their counts. Held ["a", "b"] against ["b", "a", "a"] has the same
  // distinct members but one more "a", so the answer stands under every rule.
  const std::vector<Case> cases = {
      {"unset, answered none", null_list, Ids(), null_list, null_list, null_list},
      {"unset, answered empty", null_list, Ids(gen::List<std::string>::Empty()), null_list, null_list, null_list},
      {"configured empty, answered none", Strings({}), Ids(), Strings({}), Strings({}), Strings({})},
      {"configured empty, answered empty", Strings({}), Ids(gen::List<std::string>::Empty()), Strings({}), Strings({}),
       Strings({})},
      {"unknown, answered none", unknown_list, Ids(), Strings({}), null_list, null_list},
      {"held, answered none", Strings({"a"}), Ids(), Strings({}), null_list, null_list},
      {"unset, answered (an import)", null_list, Ids(gen::List<std::string>{"b", "a"}), Strings({"b", "a"}),
       Strings({"b", "a"}), Strings({"b", "a"})},
      {"unknown, answered", unknown_list, Ids(gen::List<std::string>{"b", "a"}), Strings({"b", "a"}),
       Strings({"b", "a"}), Strings({"b", "a"})},
      {"reordered", Strings({"a", "b"}), Ids(gen::List<std::string>{"b", "a"}), Strings({"a", "b"}),
       Strings({"a", "b"}), Strings({"b", "a"})},
      {"drifted", Strings({"a"}), Ids(gen::List<std::string>{"c"}), Strings({"c"}), Strings({"c"}), Strings({"c"})},
      {"the same members, another count", Strings({"a", "b"}), Ids(gen::List<std::string>{"b", "a", "a"}),
       Strings({"b", "a", "a"}), Strings({"b", "a", "a"}), Strings({"b", "a", "a"})},
  };
  // All three rules read the same row, and their diagnostics are checked once after the last read.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tf::diag::Diagnostics diags;
    const types::ListValue or_empty = Read<ReadRule::kSameMembersEmptyUnlessNull>(c.held, c.got, diags);
    const types::ListValue keeping_empty = Read<ReadRule::kSameMembersKeepingEmpty>(c.held, c.got, diags);
    const types::ListValue keep_empty = Read<ReadRule::kKeepEmpty>(c.held, c.got, diags);
    EXPECT_FALSE(diags.HasError());
    EXPECT_EQ(or_empty, c.or_empty);
    // Whether the result is null is compared on its own beside equality, so a null list in the
    // place of an empty one is reported as just that.
    EXPECT_EQ(or_empty.IsNull(), c.or_empty.IsNull());
    EXPECT_EQ(keeping_empty, c.keeping_empty);
    EXPECT_EQ(keeping_empty.IsNull(), c.keeping_empty.IsNull());
    EXPECT_EQ(keep_empty, c.keep_empty);
    EXPECT_EQ(keep_empty.IsNull(), c.keep_empty.IsNull());
  }
}

}  // namespace
}  // namespace common::fields
