// velmora_project: a tenant's resource scope under an organization,
// addressed by the platform's identifier. The constructor is in
// platform.h; these are the steps tests look at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_PROJECT_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_PROJECT_H_

#include <string>

#include "api/gen/tenancy.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_project.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/idempotency_inputs.h"

namespace platform {

// Copies a project answer into `model` (all but `id` and `default_vpc`).
void syncProjectStateFromAPI(const base::Context& ctx, resource_project::ProjectModel& model,
                             const gen::Project& project, tf::diag::Diagnostics& diags);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_PROJECT_H_
