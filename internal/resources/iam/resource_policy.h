// velmora_iam_resource_policy's own steps beside its generated unit
// (resource_iam_resource_policy): the statements saying which principals may
// do what to one resource, named by its ARN (also the `id`). Create and
// Update are one put of the whole list.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_RESOURCE_POLICY_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_RESOURCE_POLICY_H_

#include <string>
#include <string_view>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_iam_resource_policy.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/iam/statements.h"

namespace iam {

using resourcePolicyModel = resource_iam_resource_policy::IamResourcePolicyModel;

// Copies the platform's policy into `model`; the model's statements stay
// where the answer says the same (keepEquivalentStatements).
void applyAPI(resourcePolicyModel& model, const gen::ResourcePolicy& policy, tf::diag::Diagnostics& diags);

// The one write of a resource policy, its create and its update alike: the
// whole statement list under the ARN (a PUT, so no idempotency key), its
// answer copied into `model`; false after an error headed `summary`.
bool putResourcePolicy(const common::frameTools& t, const base::Context& ctx, resourcePolicyModel& model,
                       const std::string& summary, tf::diag::Diagnostics& diags);

// The read: the policies listed for the model's ARN; the first one is the
// model's (copied in, true), none removes the resource (false).
base::Result<gen::ListResourcePoliciesResponse> listResourcePolicy(const common::frameTools& t,
                                                                   const base::Context& ctx,
                                                                   const resourcePolicyModel& model);
bool resourcePolicyListed(resourcePolicyModel& model, const gen::ResourcePolicyList& listed,
                          tf::diag::Diagnostics& diags);

// The delete of the policy of the model's ARN.
base::Result<gen::DeleteResourcePolicyResponse> deleteResourcePolicy(const common::frameTools& t,
                                                                     const base::Context& ctx,
                                                                     const resourcePolicyModel& model);

// The import: the identifier is the ARN, written as `resource_arn` and `id`.
void importResourcePolicy(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                          tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_RESOURCE_POLICY_H_
