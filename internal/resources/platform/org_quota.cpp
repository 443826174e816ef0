/*
 * Finds one quota limit in a list answer and copies it into a resource model. The model's
 * dimension, and for an allocation its project too, must be set beforehand, as they are the search
 * keys. The two organization-wide models also get their project id blanked, after a read as well
 * as after a write, so both paths end with the same value.
 */
#include "internal/resources/platform/org_quota.h"

#include <cstdint>
#include <optional>
#include <string>

#include "codegen/generated/resource_organization_quota_api.h"
#include "codegen/generated/resource_organization_quota_default_api.h"
#include "codegen/generated/resource_quota_allocation_api.h"
#include "internal/velmoraclient/idempotency.h"

namespace platform {

using velmoraclient::StringOrEmpty;

namespace {

// The model holding `limit`, once there is one: its id is the
// description's copy's, which reads nothing else of the list.
template <class Model>
bool Listed(Model& m, std::optional<std::int64_t> limit,
            void (*sync)(Model&, const gen::OrganizationQuotaList&, tf::diag::Diagnostics&),
            const gen::OrganizationQuotaList& list) {
  // A matching entry without a limit counts as not found, and the model is left as it was.
  if (!limit) return false;
  m.Limit = tf::types::Int64Value::Known(*limit);
  // Whatever the copy reports is dropped here, as the callers have no `diags` to add it to.
  tf::diag::Diagnostics none;
  sync(m, list, none);
  return true;
}

template <class Model>
void emptyProject(Model& m) {
  m.ProjectId = tf::types::StringValue::Known("");
}

}  // namespace

bool organizationQuotaDefaultListed(orgQuotaDefaultModel& m, const gen::OrganizationQuotaList& list) {
  const std::string dimension = StringOrEmpty(m.Dimension);
  for (const auto& item : list.Items) {
    if (item.Dimension == dimension) {
      if (!Listed(m, item.ProjectDefault, resource_organization_quota_default::Sync, list)) return false;
      emptyProject(m);
      return true;
    }
  }
  return false;
}

bool quotaAllocationListed(quotaAllocationModel& m, const gen::OrganizationQuotaList& list) {
  const std::string dimension = StringOrEmpty(m.Dimension);
  const std::string project = StringOrEmpty(m.ProjectId);
  for (const auto& item : list.Items) {
    if (item.Dimension != dimension) continue;
    for (const auto& p : item.Projects) {
      // The first entry for the project decides: with its allocation unset the search ends in
      // false and tries no later entry.
      if (p.ProjectId == project) return Listed(m, p.Allocation, resource_quota_allocation::Sync, list);
    }
  }
  return false;
}

bool organizationQuotaListed(orgQuotaModel& m, const gen::QuotaOverrideList& ceilings,
                             tf::diag::Diagnostics& diags) {
  for (const auto& item : ceilings.Items) {
    if (item.Dimension != m.Dimension.ValueString()) continue;
    resource_organization_quota::Sync(m, item, diags);
    // Runs after Sync so that the empty project is what remains. The result is true even if Sync
    // added errors to `diags`.
    emptyProject(m);
    return true;
  }
  return false;
}

void organizationQuotaWritten(orgQuotaModel& m) { emptyProject(m); }
void organizationQuotaDefaultWritten(orgQuotaDefaultModel& m) { emptyProject(m); }

}  // namespace platform
