#include "internal/resources/iam/role_binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace iam {
namespace {

namespace types = tf::types;

TEST(RoleBindingIdempotency, ScopeAndFingerprintNameAllFourInputs) {
  const auto s = [](const char* v) { return types::StringValue::Known(v); };
  common::IdempotencyInputs user = bindingIdempotency("velmora_iam_role_binding/", s("u-ada"), s("project-admin"),
                                              s("project"), s("p-1"));
  EXPECT_EQ(user.scope, "velmora_iam_role_binding/u-ada/project-admin/project/p-1");
  EXPECT_EQ(user.fingerprint, "u-ada|project-admin|project|p-1");
  common::IdempotencyInputs group = bindingIdempotency("velmora_iam_group_role_binding/", s("g-ops"), s("viewer"),
                                               s("install"), s("install"));
  EXPECT_EQ(group.scope, "velmora_iam_group_role_binding/g-ops/viewer/install/install");
  EXPECT_EQ(group.fingerprint, "g-ops|viewer|install|install");
}

TEST(RoleBindingImport, TwoNonEmptyPartsAroundTheFirstColon) {
  constexpr std::string_view kForm = "Expected `<user_id>:<rb_id>` (e.g. `u-abc123:rb-xyz789`), got ";
  for (const std::string bad : {"rb-1", ":rb-1", "u-1:", ""}) {
    tf::diag::Diagnostics diags;
    std::string principal, binding;
    EXPECT_FALSE(bindingFromImportID(bad, kForm, principal, binding, diags)) << bad;
    ASSERT_TRUE(diags.HasError());
    EXPECT_EQ(diags[0].summary, "Invalid import ID");
    EXPECT_EQ(diags[0].detail, std::string(kForm) + bad);
  }
  tf::diag::Diagnostics diags;
  std::string principal, binding;
  ASSERT_TRUE(bindingFromImportID("sa-1:rb:2", kForm, principal, binding, diags));
  EXPECT_EQ(principal, "sa-1");
  EXPECT_EQ(binding, "rb:2");
}

}  // namespace
}  // namespace iam
