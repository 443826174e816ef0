// The organization's quota settings, three resource types of one form:
//   velmora_organization_quota          the organization's ceiling
//   velmora_organization_quota_default  the limit of its projects without an allocation
//   velmora_quota_allocation            one project's allocation
// Every write is a PUT of one limit and every removal a DELETE; nothing
// carries an idempotency key. Each type is a generated unit (its
// description's write:, refused below 0 and its answer only checked, its id
// joined and its import of the id's parts); the ceiling's read finds it
// among the organization's ceilings by its description, and the default's
// and the allocation's, which find the limit inside the organization's
// quotas, are these hooks. The ceiling and the default belong to no
// project: their project_id is always "", which no answer holds.
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_ORG_QUOTA_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_ORG_QUOTA_H_

#include "api/gen/tenancy.gen.h"
#include "api/gen/tenancy.models.gen.h"
#include "framework/diag/diagnostics.h"
#include "codegen/generated/resource_organization_quota.h"
#include "codegen/generated/resource_organization_quota_default.h"
#include "codegen/generated/resource_quota_allocation.h"

namespace platform {

using orgQuotaModel = resource_organization_quota::OrganizationQuotaModel;
using orgQuotaDefaultModel = resource_organization_quota_default::OrganizationQuotaDefaultModel;
using quotaAllocationModel = resource_quota_allocation::QuotaAllocationModel;

// True when the organization's quotas hold the model's limit, copied into
// `model` with its id by the description's copy (the list holds every
// quota of the organization; a dimension, or a project's allocation,
// missing from it is gone).
bool organizationQuotaDefaultListed(orgQuotaDefaultModel& model, const gen::OrganizationQuotaList& list);
bool quotaAllocationListed(quotaAllocationModel& model, const gen::OrganizationQuotaList& list);

// True when the organization's ceilings hold the model's dimension, copied
// into `model` by the description's copy with the empty project (the
// frame's Holds).
bool organizationQuotaListed(orgQuotaModel& model, const gen::QuotaOverrideList& ceilings,
                             tf::diag::Diagnostics& diags);

// The empty project of the ceiling and of the default once written (the
// frame's AfterWrite).
void organizationQuotaWritten(orgQuotaModel& model);
void organizationQuotaDefaultWritten(orgQuotaDefaultModel& model);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_ORG_QUOTA_H_
