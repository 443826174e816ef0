/*
 * Deletes a custom policy by its id and a custom role by its name, both with Force set, and
 * returns the client's Result unexamined to the caller.
 */
#include "internal/resources/iam/custom.h"

namespace iam {

base::Result<gen::DeleteCustomPolicyResponse> deleteCustomPolicy(
    const common::frameTools& t, const base::Context& ctx,
    const resource_iam_custom_policy::IamCustomPolicyModel& m) {
  gen::DeleteCustomPolicyParams params;
  params.Force = true;
  // The address of the local params is valid only while this function runs, which covers the call.
  return t.client.identity->DeleteCustomPolicyWithResponse(ctx, m.Id.ValueString(), &params);
}

base::Result<gen::DeleteCustomRoleResponse> deleteCustomRole(const common::frameTools& t, const base::Context& ctx,
                                                            const resource_iam_custom_role::IamCustomRoleModel& m) {
  gen::DeleteCustomRoleParams params;
  params.Force = true;
  // The role's key is Name, since the operation takes no id.
  return t.client.identity->DeleteCustomRoleWithResponse(ctx, m.Name.ValueString(), &params);
}

}  // namespace iam
