// The read rules of a set or map the platform leaves out: one it holds as
// sent (after a write the held collection stands, after a read only a held
// empty one does), and one whose absence keeps the held value.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "internal/resources/common/api_fields.h"

namespace common::fields {
namespace {

namespace types = tf::types;
using tf::types::StringValue;

types::SetValue Set(std::initializer_list<const char*> members) {
  std::vector<types::AnyValue> elements;
  for (const char* m : members) elements.emplace_back(StringValue::Known(m));
  return types::SetValue::Must(types::StringType(), std::move(elements));
}

// A case of a rule told what the answer is to.
template <class V, class A>
struct AfterCase {
  const char* what;
  V held;
  A got;
  AnswerTo to;
  V want;
};

// Each case's `held` read from its `got` by `rule`, told what the answer is
// to (`to`), is its `want`, without a diagnostic.
template <ReadRule rule, class Cases>
void ExpectReadAfter(const Cases& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tf::diag::Diagnostics diags;
    EXPECT_EQ((Read<rule>(c.held, c.got, c.to, diags)), c.want);
    EXPECT_FALSE(diags.HasError());
  }
}

TEST(ApiFieldsKeptWholeAfterWrite, ASetLeftOutStandsAfterAWriteAndOnlyEmptyAfterARead) {
  using Ids = std::optional<gen::List<std::string>>;
  const types::SetValue null_set = types::SetValue::Null(types::StringType());
  const AfterCase<types::SetValue, Ids> cases[] = {
      {"answered, after a read", Set({"a"}), Ids(gen::List<std::string>{"b"}), AnswerTo::kRead, Set({"b"})},
      {"answered, after a write", null_set, Ids(gen::List<std::string>{"b"}), AnswerTo::kWrite, Set({"b"})},
      {"left out, after a write", Set({"a"}), Ids(), AnswerTo::kWrite, Set({"a"})},
      {"answered empty, after a write", Set({"a"}), Ids(gen::List<std::string>::Empty()), AnswerTo::kWrite,
       Set({"a"})},
      {"left out, after a read", Set({"a"}), Ids(), AnswerTo::kRead, null_set},
      {"left out and held empty, after a read", Set({}), Ids(), AnswerTo::kRead, Set({})},
      {"left out and held unknown, after a write", types::SetValue::Unknown(types::StringType()), Ids(),
       AnswerTo::kWrite, null_set},
      {"left out and held null, after a write", null_set, Ids(), AnswerTo::kWrite, null_set},
  };
  ExpectReadAfter<ReadRule::kKeptWholeAfterWrite>(cases);
}

TEST(ApiFieldsKeptWholeAfterWrite, AMapLeftOutStandsAfterAWriteAndOnlyEmptyAfterARead) {
  using Tags = std::optional<gen::Tags>;
  const types::MapValue null_map = types::MapValue::Null(types::StringType());
  const types::MapValue empty_map = types::MapValue::Must(types::StringType(), {});
  const types::MapValue held = types::MapValue::Must(types::StringType(), {{"k", StringValue::Known("v")}});
  const types::MapValue answered = types::MapValue::Must(types::StringType(), {{"n", StringValue::Known("w")}});
  const AfterCase<types::MapValue, Tags> cases[] = {
      {"answered, after a read", held, Tags(gen::Tags{{"n", "w"}}), AnswerTo::kRead, answered},
      {"answered empty, after a write", held, Tags(gen::Tags{}), AnswerTo::kWrite, held},
      {"answered empty, after a read", held, Tags(gen::Tags{}), AnswerTo::kRead, null_map},
      {"left out and held empty, after a read", empty_map, Tags(), AnswerTo::kRead, empty_map},
      {"left out and held null, after a write", null_map, Tags(), AnswerTo::kWrite, null_map},
  };
  ExpectReadAfter<ReadRule::kKeptWholeAfterWrite>(cases);
}

TEST(ApiFieldsHeldIfAbsentEmptyWhileKnown, AnAbsentFieldKeepsTheHeldValueAndAnEmptyOneIsKnownWhileHeld) {
  using Ids = std::optional<gen::List<std::string>>;
  const types::SetValue null_set = types::SetValue::Null(types::StringType());
  const types::SetValue unknown_set = types::SetValue::Unknown(types::StringType());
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tf::diag::Diagnostics diags;
    EXPECT_EQ((Read<ReadRule::kHeldIfAbsentEmptyWhileKnown>(c.held, c.got, diags)), c.want);
    EXPECT_FALSE(diags.HasError());
  }
}

}  // namespace
}  // namespace common::fields
