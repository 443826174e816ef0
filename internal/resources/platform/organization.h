// velmora_organization: the top tenancy level, addressed by the platform's
// identifier. A generated unit; these are its hooks and the steps tests
// look at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_ORGANIZATION_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_ORGANIZATION_H_

#include <optional>
#include <string>

#include "api/gen/tenancy.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_organization.h"
#include "framework/diag/diagnostics.h"
#include "framework/schema/schema.h"
#include "internal/resources/common/idempotency_inputs.h"

namespace platform {

// The request's billing contact: absent for a null or unknown object,
// else each known member (a known "" is sent as it is).
std::optional<gen::OrganizationBillingContact> billingContactBody(
    const resource_organization::BillingContactValue& value);

// The answer's billing contact as a value, with `current` (the planned or
// stored object) kept where the answer means the same: an e-mail text that
// parses to the answered address, a known "" the answer leaves out, and an
// object of only empty or unset members the answer leaves out altogether.
// Without either, an absent contact is null and absent members are null.
resource_organization::BillingContactValue buildBillingContactValue(
    const base::Context& ctx, const resource_organization::BillingContactValue& current,
    const std::optional<gen::OrganizationBillingContact>& answer, tf::diag::Diagnostics& diags);

// Copies an organization answer into `model` (all but `id`).
void syncOrgStateFromAPI(const base::Context& ctx, resource_organization::OrganizationModel& model,
                         const gen::Organization& org, tf::diag::Diagnostics& diags);

gen::CreateOrganizationRequest organizationCreateBody(const resource_organization::OrganizationModel& model,
                                                      tf::diag::Diagnostics& diags);
gen::UpdateOrganizationRequest organizationUpdateBody(const resource_organization::OrganizationModel& model,
                                                      tf::diag::Diagnostics& diags);

// The fingerprint of an update: display_name|description|billing email|
// billing name, then the regions it sends.
std::string organizationUpdateFingerprint(const resource_organization::OrganizationModel& model);

// The description's hooks: the schema with owner_user_id fixed after the
// create, and the update's key, scoped to the organization's id.
tf::schema::Schema organizationSchema(const base::Context& ctx);
common::IdempotencyInputs organizationUpdateIdempotency(const resource_organization::OrganizationModel& plan);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_ORGANIZATION_H_
