// velmora_iam_custom_policy and velmora_iam_custom_role: named sets of
// authored statements that the platform compiles to Cedar. A policy lives in
// an organization or project and is addressed by its identifier; a role is
// granted by bindings and addressed by its name. Both are forced out on
// destroy. The constructors are in iam.h.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_CUSTOM_POLICY_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_CUSTOM_POLICY_H_

#include <vector>

#include "api/gen/identity.gen.h"
#include "codegen/generated/resource_iam_custom_policy.h"
#include "codegen/generated/resource_iam_custom_role.h"
#include "framework/diag/diagnostics.h"
#include "framework/log/logger.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/iam/statements.h"

namespace iam {

using customPolicyModel = resource_iam_custom_policy::IamCustomPolicyModel;
using customRoleModel = resource_iam_custom_role::IamCustomRoleModel;

// Copies the platform's object into `model`. An absent or empty description
// is null unless the model holds "" (planned or stored); the model's
// statements stay where the answer says the same (keepEquivalentStatements).
void applyAPI(customPolicyModel& model, const gen::CustomPolicy& policy, tf::diag::Diagnostics& diags);
void applyAPI(customRoleModel& model, const gen::CustomRole& role, tf::diag::Diagnostics& diags);

// The creates under their deterministic keys (the descriptions' CreateKey)
// and the read-back of the
// object each answer names; each is sent once more with a fresh key when
// that object is gone (the answer was the replay of an earlier create's).
// `logger` may be null.
common::CreatedObject<gen::CustomPolicy> createCustomPolicy(const base::Context& ctx, const common::clientAPI& client,
                                                            const tf::log::Logger* logger,
                                                            const customPolicyModel& plan,
                                                            const std::vector<gen::PolicyStatement>& statements);
common::CreatedObject<gen::CustomRole> createCustomRole(const base::Context& ctx, const common::clientAPI& client,
                                                        const tf::log::Logger* logger, const customRoleModel& plan,
                                                        const std::vector<gen::PolicyStatement>& statements);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_CUSTOM_POLICY_H_
