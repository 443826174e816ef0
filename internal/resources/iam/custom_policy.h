// velmora_iam_custom_policy and velmora_iam_custom_role: named sets of
// authored statements that the platform compiles to Cedar. A policy lives in
// an organization or project and is addressed by its identifier; a role is
// granted by bindings and addressed by its name. Both are forced out on
// destroy. The resources are the generated units
// (resource_iam_custom_policy, resource_iam_custom_role); these are their
// hooks (their deletes, forced, are their descriptions').
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_CUSTOM_POLICY_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_CUSTOM_POLICY_H_

#include "api/gen/identity.gen.h"
#include "codegen/generated/resource_iam_custom_policy.h"
#include "codegen/generated/resource_iam_custom_role.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/iam/statements.h"

namespace iam {

using customPolicyModel = resource_iam_custom_policy::IamCustomPolicyModel;
using customRoleModel = resource_iam_custom_role::IamCustomRoleModel;

// Copies the platform's object into `model`. An absent or empty description
// is null unless the model holds "" (planned or stored); the model's
// statements stay where the answer says the same (keepEquivalentStatements).
void syncCustomPolicy(customPolicyModel& model, const gen::CustomPolicy& policy, tf::diag::Diagnostics& diags);
void syncCustomRole(customRoleModel& model, const gen::CustomRole& role, tf::diag::Diagnostics& diags);
// The same after a create, the id first: the object stays tracked when the
// rest does not convert.
void syncCreatedCustomPolicy(customPolicyModel& model, const gen::CustomPolicy& policy, tf::diag::Diagnostics& diags);
void syncCreatedCustomRole(customRoleModel& model, const gen::CustomRole& role, tf::diag::Diagnostics& diags);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_CUSTOM_POLICY_H_
