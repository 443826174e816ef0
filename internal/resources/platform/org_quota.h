// The organization's quota settings, three resource types of one form whose
// kind picks the type name, the project attribute and the calls:
//   velmora_organization_quota          the organization's ceiling
//   velmora_organization_quota_default  the limit of its projects without an allocation
//   velmora_quota_allocation            one project's allocation
// Every write is a PUT of one limit and every removal a DELETE; nothing
// carries an idempotency key. Each type is a generated unit (its
// description's write: and its import of the id's parts), whose hooks
// these are.
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_ORG_QUOTA_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_ORG_QUOTA_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/gen/tenancy.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_organization_quota.h"
#include "codegen/generated/resource_organization_quota_default.h"
#include "codegen/generated/resource_quota_allocation.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/resource_frame.h"

namespace platform {

enum orgQuotaKind : std::int64_t { kindCeiling = 0, kindProjectDefault = 1, kindAllocation = 2 };

// The three descriptions have the same attributes, so the model of one
// reads and writes the state of every kind.
using orgQuotaModel = resource_organization_quota::OrganizationQuotaModel;
using orgQuotaDefaultModel = resource_organization_quota_default::OrganizationQuotaDefaultModel;
using quotaAllocationModel = resource_quota_allocation::QuotaAllocationModel;

// One kind's names and write, through `client` (none: a write is refused
// as the unconfigured provider's, once the limit is checked).
struct orgQuota {
  orgQuotaKind kind;
  const common::clientAPI* client = nullptr;

  // "organization_quota", "organization_quota_default" or "quota_allocation".
  std::string typeName() const;
  // "<organization>/<dimension>", or for an allocation
  // "<organization>/<project>/<dimension>"; unset parts are empty.
  std::string id(const orgQuotaModel& model) const;
  // Writes the model's limit; on success sets `id` (and the empty
  // `project_id` of the kinds without a project). `verb` ("Create",
  // "Update") heads the error summaries. False after an error.
  bool put(const base::Context& ctx, orgQuotaModel& model, std::string_view verb, tf::diag::Diagnostics& diags) const;
};

// The writes of the three units: orgQuota::put headed `summary`.
bool writeOrganizationQuota(const common::frameTools& t, const base::Context& ctx, orgQuotaModel& model,
                            const std::string& summary, tf::diag::Diagnostics& diags);
bool writeOrganizationQuotaDefault(const common::frameTools& t, const base::Context& ctx,
                                   orgQuotaDefaultModel& model, const std::string& summary,
                                   tf::diag::Diagnostics& diags);
bool writeQuotaAllocation(const common::frameTools& t, const base::Context& ctx, quotaAllocationModel& model,
                          const std::string& summary, tf::diag::Diagnostics& diags);

// True when the list holds the model's limit, copied into `model` with its
// id (the organization always has the list of its ceilings and of its
// quotas; a dimension missing from it is gone).
bool organizationQuotaListed(orgQuotaModel& model, const gen::QuotaOverrideList& list);
bool organizationQuotaDefaultListed(orgQuotaDefaultModel& model, const gen::OrganizationQuotaList& list);
bool quotaAllocationListed(quotaAllocationModel& model, const gen::OrganizationQuotaList& list);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_ORG_QUOTA_H_
