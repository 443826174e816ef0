// The read rule of a set or map the platform leaves out whose absence keeps
// the held value.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "internal/resources/common/api_fields.h"

namespace common::fields {
namespace {

namespace types = tf::types;
using tf::types::StringValue;

// Builds a known set of strings, so Set({}) is a known empty set and not a null one. The table
// below depends on that difference.
types::SetValue Set(std::initializer_list<const char*> members) {
  std::vector<types::AnyValue> elements;
  for (const char* m : members) elements.emplace_back(StringValue::Known(m));
  return types::SetValue::Must(types::StringType(), std::move(elements));
}

// An absent field keeps what is held, except that a held unknown becomes null. An empty answer
// gives a known empty set only over a known one and null over null or unknown. Members in the
// answer win over whatever is held.
TEST(ApiFieldsHeldIfAbsentEmptyWhileKnown, AnAbsentFieldKeepsTheHeldValueAndAnEmptyOneIsKnownWhileHeld) {
  using Ids = std::optional<gen::List<std::string>>;
  const types::SetValue null_set = types::SetValue::Null(types::StringType());
  const types::SetValue unknown_set = types::SetValue::Unknown(types::StringType());
  // Over a held {"a"} the two forms of none part: left out keeps {"a"}, answered empty gives the
  // known empty set. Code that treats the two alike would fail one of these rows.
  const struct {
    const char* what;
    types::SetValue held;
    Ids got;
    types::SetValue want;
  } cases[] = {
      {"absent over members", Set({"a"}), Ids(), Set({"a"})},
      {"absent over null", null_set, Ids(), null_set},
      {"absent over unknown", unknown_set, Ids(), null_set},
      {"empty over members", Set({"a"}), Ids(gen::List<std::string>::Empty()), Set({})},
      {"empty over null", null_set, Ids(gen::List<std::string>::Empty()), null_set},
      {"empty over unknown", unknown_set, Ids(gen::List<std::string>::Empty()), null_set},
      {"members over anything", unknown_set, Ids(gen::List<std::string>{"b"}), Set({"b"})},
  };
  // The trace adds the row's description to a failure, as the comparison alone would not say which
  // form of none was read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tf::diag::Diagnostics diags;
    EXPECT_EQ((Read<ReadRule::kHeldIfAbsentEmptyWhileKnown>(c.held, c.got, diags)), c.want);
    EXPECT_FALSE(diags.HasError());
  }
}

}  // namespace
}  // namespace common::fields
