// The observability area's shared value steps: kept empty values and import
// identifiers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/project_scoped_id.h"

namespace observability {
namespace {

namespace types = tf::types;

// Covers how an absent value, an empty one and an unknown one are kept apart, since mixing them up
// would show as a difference in the next plan.
TEST(KeptValues, DescriptionAndLabels) {
  const auto known = [](const char* s) { return types::StringValue::Known(s); };
  struct DescriptionCase {
    types::StringValue held;
    std::optional<std::string> got;
    types::StringValue want;
  };
  // A held "" survives an answer without a value, and a held null survives an answer of "". A held
  // "x" does not survive a missing answer: it becomes null, so the loss is visible. Unknown holds
  // nothing to keep, so the answer is taken as it is.
  const std::vector<DescriptionCase> descriptions = {
      {known("x"), "y", known("y")},
      {known(""), std::nullopt, known("")},
      {known(""), "", known("")},
      {types::StringValue::Null(), "", types::StringValue::Null()},
      {types::StringValue::Null(), std::nullopt, types::StringValue::Null()},
      {types::StringValue::Unknown(), std::nullopt, types::StringValue::Null()},
      {types::StringValue::Unknown(), "", known("")},
      {known("x"), std::nullopt, types::StringValue::Null()},
  };
  for (const auto& tc : descriptions) {
    // The "(none)" makes a missing answer distinguishable from an empty one in the failure text.
    EXPECT_EQ(common::NoneAsHeld(tc.held, tc.got), tc.want) << tc.held.String() << " / " << tc.got.value_or("(none)");
  }

  tf::diag::Diagnostics diags;
  const auto empty = types::MapValue::Must(types::StringType(), {});
  EXPECT_TRUE(common::TagsToModel(std::nullopt, diags).IsNull());
  EXPECT_EQ(common::TagsToModel(gen::Map<std::string>::Empty(), diags), empty);
  // With the same missing tags TagsToModel gives null; here the held empty map wins.
  EXPECT_EQ(common::TagsKeepingEmpty(empty, std::nullopt, diags), empty);
  // Unknown is not an empty map, so there is nothing to keep and the result is null.
  EXPECT_TRUE(common::TagsKeepingEmpty(types::MapValue::Unknown(types::StringType()), std::nullopt, diags).IsNull());
  const auto one = gen::Map<std::string>{{"k", "v"}};
  // Tags in the answer replace the held empty map.
  EXPECT_EQ(common::TagsKeepingEmpty(empty, one, diags),
            types::MapValue::Must(types::StringType(), {{"k", types::StringValue::Known("v")}}));
  EXPECT_FALSE(diags.HasError());

  // Null and unknown tags give no value to send, while the empty map below gives a present, empty
  // one, so a request can tell "not set" from "no tags".
  EXPECT_FALSE(common::TagsFromModel(types::MapValue::Null(types::StringType()), diags));
  EXPECT_FALSE(common::TagsFromModel(types::MapValue::Unknown(types::StringType()), diags));
  auto sent = common::TagsFromModel(empty, diags);
  ASSERT_TRUE(sent);
  EXPECT_TRUE(sent->empty());
}

// The split is at the first slash: "p-1/lg-abc/x" gives "p-1" and "lg-abc/x", so later slashes
// stay in the second part. Without a slash, or with nothing on one side of it, there is no result.
TEST(SplitProjectScoped, NeedsTwoNonEmptyParts) {
  struct Case {
    std::string id;
    std::optional<std::pair<std::string, std::string>> want;
  };
  const std::vector<Case> cases = {
      {"p-1/lg-abc", std::pair<std::string, std::string>{"p-1", "lg-abc"}},
      {"p-1/lg-abc/x", std::pair<std::string, std::string>{"p-1", "lg-abc/x"}},
      {"lg-abc", std::nullopt},
      {"/lg-abc", std::nullopt},
      {"p-1/", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& tc : cases) EXPECT_EQ(common::SplitProjectScoped(tc.id), tc.want) << tc.id;
}

}  // namespace
}  // namespace observability
