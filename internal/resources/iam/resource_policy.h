// velmora_iam_resource_policy: the statements saying which principals may do
// what to one resource, named by its ARN (also the `id`). Create and Update
// are one put of the whole list. The constructor is in iam.h.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_RESOURCE_POLICY_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_RESOURCE_POLICY_H_

#include "api/gen/identity.gen.h"
#include "codegen/generated/resource_iam_resource_policy.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/iam/statements.h"

namespace iam {

using resourcePolicyModel = resource_iam_resource_policy::IamResourcePolicyModel;

// Copies the platform's policy into `model`; the model's statements stay
// where the answer says the same (keepEquivalentStatements).
void applyAPI(resourcePolicyModel& model, const gen::ResourcePolicy& policy, tf::diag::Diagnostics& diags);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_RESOURCE_POLICY_H_
