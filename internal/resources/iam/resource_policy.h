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

// The read's judge of the policies listed for the model's ARN: the first
// one is the model's (copied in by the generated copy, which keeps the
// model's statements where the answer says the same), none removes the
// resource (false).
bool resourcePolicyListed(resourcePolicyModel& model, const gen::ResourcePolicyList& listed,
                          tf::diag::Diagnostics& diags);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_RESOURCE_POLICY_H_
