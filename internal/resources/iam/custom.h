// The deletes of velmora_iam_custom_policy and velmora_iam_custom_role, the
// hooks of their generated units.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_CUSTOM_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_CUSTOM_H_

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_iam_custom_policy.h"
#include "codegen/generated/resource_iam_custom_role.h"
#include "internal/resources/common/resource_frame.h"

namespace iam {

// The deletes, forced: the platform removes a policy or a role still bound
// (its bindings with it) rather than refuse it.
base::Result<gen::DeleteCustomPolicyResponse> deleteCustomPolicy(
    const common::frameTools& t, const base::Context& ctx,
    const resource_iam_custom_policy::IamCustomPolicyModel& m);
base::Result<gen::DeleteCustomRoleResponse> deleteCustomRole(const common::frameTools& t, const base::Context& ctx,
                                                            const resource_iam_custom_role::IamCustomRoleModel& m);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_CUSTOM_H_
