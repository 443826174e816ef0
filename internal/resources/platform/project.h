// velmora_project, the generated unit of codegen/project.yaml
// (resource_project::NewResource): its hooks and its default VPC's plan
// rule. `default_vpc` is true while the project has asked for its default
// VPC (being built, built, or its build failed), false when the project
// declined it or the VPC was deleted. The network API keeps where it stands
// and asks for one later; it has no call that takes one away, so the VPC is
// removed by deleting it, after which the record reads "deleted".
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_PROJECT_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_PROJECT_H_

#include <initializer_list>
#include <string_view>

#include "api/gen/tenancy.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_project.h"
#include "framework/diag/diagnostics.h"
#include "framework/planmodifier/planmodifier.h"
#include "internal/resources/common/resource_frame.h"

namespace platform {

// The created project's copy, a default_vpc the configuration left out the
// one the platform builds.
void syncCreatedProject(const base::Context& ctx, resource_project::ProjectModel& m, const gen::Project& project,
                        tf::diag::Diagnostics& diags);

// After the read's copy: default_vpc follows where the platform's record
// stands, so that an import plans nothing and a deleted default VPC shows
// in the plan. Without a record (404: the install builds no default VPCs)
// or the right to read it (403) it keeps what it holds, as it does for a
// state not known here.
void readProjectDefaultVPC(const common::frameTools& t, const base::Context& ctx, resource_project::ProjectModel& m,
                           tf::diag::Diagnostics& diags);

// Before the update: a default VPC the plan newly asks for is asked for.
void askProjectDefaultVPC(const common::frameTools& t, const base::Context& ctx,
                          const resource_project::ProjectModel& plan, const resource_project::ProjectModel& prior,
                          tf::diag::Diagnostics& diags);

// The updated project's copy, a default_vpc the plan left unknown (the
// state held none) null.
void syncUpdatedProject(resource_project::ProjectModel& m, const gen::Project& project, tf::diag::Diagnostics& diags);

// The plan modifier of `default_vpc`: a configured false where the state
// holds true is refused at the attribute, unless a configured change of
// one of `replacing` replaces the project anyway.
tf::planmodifier::ModifierPtr DefaultVPCNotRemoved(std::initializer_list<std::string_view> replacing);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_PROJECT_H_
