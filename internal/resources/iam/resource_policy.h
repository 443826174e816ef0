// velmora_iam_resource_policy's own steps beside its generated unit
// (resource_iam_resource_policy): the statements saying which principals may
// do what to one resource, named by its ARN (also the `id`). Create and
// Update are one put of the whole list.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_RESOURCE_POLICY_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_RESOURCE_POLICY_H_

#include <string>

#include "api/gen/identity.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_iam_resource_policy.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/iam/statements.h"

namespace iam {

using resourcePolicyModel = resource_iam_resource_policy::IamResourcePolicyModel;

// Copies the platform's policy into `model`; the model's statements stay
// where the answer says the same (keepEquivalentStatements). The copy of
// the answer to the one write, the whole statement list put under the ARN
// (a PUT, so no idempotency key).
void applyAPI(resourcePolicyModel& model, const gen::ResourcePolicy& policy, tf::diag::Diagnostics& diags);

// The read's judge of the policies listed for the model's ARN: the first
// one is the model's (copied in, true), none removes the resource (false).
bool resourcePolicyListed(resourcePolicyModel& model, const gen::ResourcePolicyList& listed,
                          tf::diag::Diagnostics& diags);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_RESOURCE_POLICY_H_
