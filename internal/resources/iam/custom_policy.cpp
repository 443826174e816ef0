#include "internal/resources/iam/custom_policy.h"

#include <utility>

#include "codegen/generated/resource_iam_custom_policy_api.h"
#include "codegen/generated/resource_iam_custom_role_api.h"

namespace iam {

namespace types = tf::types;

namespace {

// What a policy and a role share of their copies: `copy`, the type's
// generated one, and the configured statements where they say the same as
// the answer. Nothing is written when the answer does not convert.
template <typename M, typename A>
void applyAuthored(M& model, const A& api, void (*copy)(M&, const A&, tf::diag::Diagnostics&),
                   tf::diag::Diagnostics& diags) {
  M answered = model;
  copy(answered, api, diags);
  if (diags.HasError()) return;
  answered.Statements = keepEquivalentStatements(model.Statements, std::move(answered.Statements));
  model = std::move(answered);
}

}  // namespace

void syncCustomPolicy(customPolicyModel& model, const gen::CustomPolicy& policy, tf::diag::Diagnostics& diags) {
  applyAuthored(model, policy, resource_iam_custom_policy::Sync, diags);
}

void syncCustomRole(customRoleModel& model, const gen::CustomRole& role, tf::diag::Diagnostics& diags) {
  applyAuthored(model, role, resource_iam_custom_role::Sync, diags);
}

void syncCreatedCustomPolicy(customPolicyModel& model, const gen::CustomPolicy& policy, tf::diag::Diagnostics& diags) {
  model.Id = types::StringValue::Known(policy.Id);
  syncCustomPolicy(model, policy, diags);
}

void syncCreatedCustomRole(customRoleModel& model, const gen::CustomRole& role, tf::diag::Diagnostics& diags) {
  model.Id = types::StringValue::Known(role.Id);
  syncCustomRole(model, role, diags);
}

}  // namespace iam
