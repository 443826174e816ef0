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

namespace platform {

// The answer's billing contact as a value, with `current` (the planned or
// stored object) kept where the answer means the same: an e-mail text that
// parses to the answered address, a known "" the answer leaves out, and an
// object of only empty or unset members the answer leaves out altogether.
// Without either, an absent contact is null and absent members are null.
resource_organization::BillingContactValue buildBillingContactValue(
    const base::Context& ctx, const resource_organization::BillingContactValue& current,
    const std::optional<gen::OrganizationBillingContact>& answer, tf::diag::Diagnostics& diags);

// The billing contact in the update's key (its `texts:`): its e-mail and
// name, each an input of the fingerprint.
std::string billingContactKeyText(const resource_organization::OrganizationModel& model);

// Copies an organization answer into `model` (all but `id`).
void syncOrgStateFromAPI(const base::Context& ctx, resource_organization::OrganizationModel& model,
                         const gen::Organization& org, tf::diag::Diagnostics& diags);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_ORGANIZATION_H_
