#include "internal/resources/iam/resource_policy.h"

#include <utility>

#include "codegen/generated/resource_iam_resource_policy_api.h"

namespace iam {

void applyAPI(resourcePolicyModel& model, const gen::ResourcePolicy& p, tf::diag::Diagnostics& diags) {
  resourcePolicyModel answered = model;
  resource_iam_resource_policy::Sync(answered, p, diags);
  if (diags.HasError()) return;
  answered.Statements = keepEquivalentStatements(model.Statements, std::move(answered.Statements));
  model = std::move(answered);
}

bool resourcePolicyListed(resourcePolicyModel& m, const gen::ResourcePolicyList& listed,
                          tf::diag::Diagnostics& diags) {
  if (listed.Items.empty()) return false;
  applyAPI(m, listed.Items.front(), diags);
  return true;
}

}  // namespace iam
