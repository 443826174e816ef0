// The platform area's resources (organizations, projects, quota settings
// and managed services), in the order the provider lists them.
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_PLATFORM_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_PLATFORM_H_

#include "api/gen/tenancy.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_project.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/resource_frame.h"

namespace platform {

// velmora_project, the generated unit of codegen/project.yaml
// (resource_project::NewResource): its hooks (its plan rules, owner.h's and
// default_vpc.h's, are its description's).

// The created project's copy, a default_vpc the configuration left out the
// one the platform builds.
void syncCreatedProject(const base::Context& ctx, resource_project::ProjectModel& m, const gen::Project& project,
                        tf::diag::Diagnostics& diags);

// After the read's copy: default_vpc follows where the platform's record
// stands, so that an import plans nothing and a deleted default VPC shows
// in the plan.
void readProjectDefaultVPC(const common::frameTools& t, const base::Context& ctx, resource_project::ProjectModel& m,
                           tf::diag::Diagnostics& diags);

// Before the update: a default VPC the plan newly asks for is asked for.
void askProjectDefaultVPC(const common::frameTools& t, const base::Context& ctx,
                          const resource_project::ProjectModel& plan, const resource_project::ProjectModel& prior,
                          tf::diag::Diagnostics& diags);

// The updated project's copy, a default_vpc the plan left unknown (the
// state held none) null.
void syncUpdatedProject(resource_project::ProjectModel& m, const gen::Project& project, tf::diag::Diagnostics& diags);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_PLATFORM_H_
