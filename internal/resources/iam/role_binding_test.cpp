#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generated/resource_iam_group_role_binding.h"
#include "codegen/generated/resource_iam_group_role_binding_api.h"
#include "codegen/generated/resource_role_binding.h"
#include "codegen/generated/resource_role_binding_api.h"

namespace iam {
namespace {

using roleBindingModel = resource_role_binding::RoleBindingModel;
using groupRoleBindingModel = resource_iam_group_role_binding::IamGroupRoleBindingModel;

namespace types = tf::types;

TEST(RoleBindingIdempotency, ScopeAndFingerprintNameAllFourInputs) {
  const auto s = [](const char* v) { return types::StringValue::Known(v); };
  roleBindingModel user_binding;
  user_binding.UserId = s("u-ada");
  user_binding.Role = s("project-admin");
  user_binding.ScopeType = s("project");
  user_binding.ScopeId = s("p-1");
  common::IdempotencyInputs user = resource_role_binding::CreateKey(user_binding);
  EXPECT_EQ(user.scope, "velmora_iam_role_binding/u-ada/project-admin/project/p-1");
  EXPECT_EQ(user.fingerprint, "u-ada|project-admin|project|p-1");
  groupRoleBindingModel group_binding;
  group_binding.GroupId = s("g-ops");
  group_binding.Role = s("viewer");
  group_binding.ScopeType = s("install");
  group_binding.ScopeId = s("install");
  common::IdempotencyInputs group = resource_iam_group_role_binding::CreateKey(group_binding);
  EXPECT_EQ(group.scope, "velmora_iam_group_role_binding/g-ops/viewer/install/install");
  EXPECT_EQ(group.fingerprint, "g-ops|viewer|install|install");
}

}  // namespace
}  // namespace iam
