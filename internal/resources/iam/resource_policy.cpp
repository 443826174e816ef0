#include "internal/resources/iam/resource_policy.h"

#include "codegen/generated/resource_iam_resource_policy_api.h"

namespace iam {

bool resourcePolicyListed(resourcePolicyModel& m, const gen::ResourcePolicyList& listed,
                          tf::diag::Diagnostics& diags) {
  if (listed.Items.empty()) return false;
  resource_iam_resource_policy::Sync(m, listed.Items.front(), diags);
  return true;
}

}  // namespace iam
