// A list sent with its known elements only: a configuration may leave an
// element null, which says nothing to send.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "api/gen/types.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/api_fields.h"

namespace common {
namespace {

namespace types = tf::types;
using fields::SendRule;

// Takes framework values and not plain strings, so that a list can hold null and unknown elements
// between its known ones.
types::ListValue Strings(std::vector<types::AnyValue> v) {
  return types::ListValue::Must(types::StringType(), std::move(v));
}

// Both rules drop null and unknown elements, and they differ only for a plan that is itself empty:
// kKnownElements sends [], kKnownNonEmpty leaves the field out. The second rule judges emptiness
// before the elements are dropped, so a plan of [null] counts as non-empty and is sent as [].
TEST(ApiFieldsKnownElements, AListSendsItsKnownStringsOnly) {
  struct Case {
    const char* name;
    types::ListValue plan;
    std::optional<std::vector<std::string>> elements;  // what kKnownElements sends
    std::optional<std::vector<std::string>> non_empty;  // what kKnownNonEmpty sends
  };
  // A present but empty vector means the field is sent as an empty array, while nullopt means that
  // it is left out of the body.
  const std::vector<std::string> none;
  const std::vector<Case> cases = {
      {"null", types::ListValue::Null(types::StringType()), std::nullopt, std::nullopt},
      {"unknown", types::ListValue::Unknown(types::StringType()), std::nullopt, std::nullopt},
      {"empty", Strings({}), none, std::nullopt},
      {"only null", Strings({types::StringValue::Null()}), none, none},
      {"null and unknown between",
       Strings({types::StringValue::Known("a"), types::StringValue::Null(), types::StringValue::Unknown(),
                types::StringValue::Known("b")}),
       std::vector<std::string>{"a", "b"}, std::vector<std::string>{"a", "b"}},
  };
  for (const Case& c : cases) {
    tf::diag::Diagnostics diags;
    // Starts without a value for every rule and row, so finding none afterwards proves that the
    // rule wrote nothing.
    std::optional<gen::List<std::string>> elements;
    fields::Send<SendRule::kKnownElements>(c.plan, c.plan, elements, diags);
    std::optional<gen::List<std::string>> non_empty;
    fields::Send<SendRule::kKnownNonEmpty>(c.plan, c.plan, non_empty, diags);
    EXPECT_FALSE(diags.HasError()) << c.name;
    // This must be an ASSERT that comes before the comparison: it ends the test on a mismatch, so
    // the wanted vector is never dereferenced when it holds nothing.
    ASSERT_EQ(elements.has_value(), c.elements.has_value()) << c.name;
    if (elements) {
      EXPECT_EQ(std::vector<std::string>(*elements), *c.elements) << c.name;
    }
    ASSERT_EQ(non_empty.has_value(), c.non_empty.has_value()) << c.name;
    if (non_empty) {
      EXPECT_EQ(std::vector<std::string>(*non_empty), *c.non_empty) << c.name;
    }
  }
}

// The target is a plain list and not an optional one, so the field can't be left out. With its
// only element null, the plan filters down to nothing and must still give an empty list that is
// not null.
TEST(ApiFieldsKnownElements, ARequiredListIsSentEvenWithNothingLeft) {
  tf::diag::Diagnostics diags;
  gen::List<std::string> out;
  fields::Send<SendRule::kKnownElements>(Strings({types::StringValue::Null()}),
                                         types::ListValue::Null(types::StringType()), out, diags);
  EXPECT_FALSE(out.IsNull());
  EXPECT_TRUE(out.empty());
}

// These two rules make the opposite choice once no known element remains. kKnownIfAny decides
// after the filtering, so [null] is left out, where kKnownNonEmpty would send []. kKnownOrEmpty
// sends [] in that case, and for a null or unknown plan as well.
TEST(ApiFieldsKnownElements, AListOfNoKnownElementIsLeftOutOrANullOneSentEmpty) {
  struct Case {
    const char* name;
    types::ListValue plan;
    std::optional<std::vector<std::string>> if_any;    // what kKnownIfAny sends
    std::optional<std::vector<std::string>> or_empty;  // what kKnownOrEmpty sends
  };
  const std::vector<std::string> none;
  // The first four rows all come down to no known element and so want the same pair. In the last,
  // ["a", null, "b"] closes up to ["a", "b"] with the order kept, and both rules send it.
  const std::vector<Case> cases = {
      {"null", types::ListValue::Null(types::StringType()), std::nullopt, none},
      {"unknown", types::ListValue::Unknown(types::StringType()), std::nullopt, none},
      {"empty", Strings({}), std::nullopt, none},
      {"only null", Strings({types::StringValue::Null()}), std::nullopt, none},
      {"null between", Strings({types::StringValue::Known("a"), types::StringValue::Null(), types::StringValue::Known("b")}),
       std::vector<std::string>{"a", "b"}, std::vector<std::string>{"a", "b"}},
  };
  for (const Case& c : cases) {
    tf::diag::Diagnostics diags;
    std::optional<gen::List<std::string>> if_any;
    fields::Send<SendRule::kKnownIfAny>(c.plan, c.plan, if_any, diags);
    std::optional<gen::List<std::string>> or_empty;
    fields::Send<SendRule::kKnownOrEmpty>(c.plan, c.plan, or_empty, diags);
    EXPECT_FALSE(diags.HasError()) << c.name;
    // Presence is settled first, as left out and sent empty are the two outcomes this test has to
    // tell apart.
    ASSERT_EQ(if_any.has_value(), c.if_any.has_value()) << c.name;
    if (if_any) {
      EXPECT_EQ(std::vector<std::string>(*if_any), *c.if_any) << c.name;
    }
    ASSERT_EQ(or_empty.has_value(), c.or_empty.has_value()) << c.name;
    if (or_empty) {
      // Sent, as an array even when empty.
      EXPECT_FALSE(or_empty->IsNull()) << c.name;
      EXPECT_EQ(std::vector<std::string>(*or_empty), *c.or_empty) << c.name;
    }
  }
}

}  // namespace
}  // namespace common
