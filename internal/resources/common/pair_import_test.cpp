// The import identifiers of two parts, "<a>:<b>".
#include "internal/resources/common/pair_import.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace common {
namespace {

TEST(ImportID, SplitOnceCutsAtTheFirstColon) {
  EXPECT_EQ(splitOnce("g-abc:u-xyz"), (std::vector<std::string>{"g-abc", "u-xyz"}));
  EXPECT_EQ(splitOnce("a:b:c"), (std::vector<std::string>{"a", "b:c"}));
  EXPECT_EQ(splitOnce("g-abc"), (std::vector<std::string>{"g-abc"}));
  // A lone colon still yields two parts: splitOnce does not judge emptiness, which is left to
  // PairFromImportID.
  EXPECT_EQ(splitOnce(":"), (std::vector<std::string>{"", ""}));
}

TEST(RoleBindingImport, TwoNonEmptyPartsAroundTheFirstColon) {
  constexpr std::string_view kForm = "Expected `<user_id>:<rb_id>` (e.g. `u-abc123:rb-xyz789`), got ";
  // One input for each way to fail: no colon, an empty first part, an empty second part, and an
  // empty identifier, which splitOnce returns as a single empty part.
  for (const std::string bad : {"rb-1", ":rb-1", "u-1:", ""}) {
    tf::diag::Diagnostics diags;
    std::string principal, binding;
    EXPECT_FALSE(PairFromImportID(bad, kForm, principal, binding, diags)) << bad;
    ASSERT_TRUE(diags.HasError());
    EXPECT_EQ(diags[0].summary, "Invalid import ID");
    EXPECT_EQ(diags[0].detail, std::string(kForm) + bad);
  }
  tf::diag::Diagnostics diags;
  std::string principal, binding;
  // The second colon is no error; it stays in the second part, because only the first one cuts.
  ASSERT_TRUE(PairFromImportID("sa-1:rb:2", kForm, principal, binding, diags));
  EXPECT_EQ(principal, "sa-1");
  EXPECT_EQ(binding, "rb:2");
}

}  // namespace
}  // namespace common
