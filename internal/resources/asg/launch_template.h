// The hooks of velmora_asg_launch_template, a launch template with the
// blueprint of its current version, whose resource is generated
// (codegen/asg_launch_template.yaml): the `version` block is read and sent
// alone by its description (resource_asg_launch_template::ReadVersion,
// VersionBody); these are the plan's rule, which tests look at on its own,
// the create and its copy, the read of the current version and the new
// version an update makes.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_H_

#include "api/gen/autoscaling.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_asg_launch_template.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"

namespace asg {

using resource_asg_launch_template::AsgLaunchTemplateModel;

// True when the planned blueprint asks for nothing the prior one lacks:
// every attribute (and metadata options member) that the configuration sets,
// or that the plan holds known without it (a default), equals the prior's.
// An attribute left to the platform (null in the configuration, unknown in
// the plan) is not compared, and a configuration whose block is not known
// sets none. `planned` and `prior` are known blocks.
bool sameConfiguredBlueprint(const resource_asg_launch_template::VersionValue& planned,
                             const resource_asg_launch_template::VersionValue& prior,
                             const resource_asg_launch_template::VersionValue& config);

// A version is made only for what the configuration asks: when every
// configured blueprint attribute equals the stored one
// (sameConfiguredBlueprint), the stored block is planned whole (the
// attributes left to the platform would otherwise show unknown, and a
// change of tags alone would make a version); else the apply makes a new
// version, so latest_version_id is open.
void planLaunchTemplate(const base::Context& ctx, const tf::resource::ModifyPlanRequest& req,
                        tf::resource::ModifyPlanResponse& resp);

// The create under the project-and-name key; its answer holds the template
// with its version, and the read-back, which holds the template as it
// stands, keeps the answer's version (only a 404 reads as gone).
common::CreatedObject<gen::LaunchTemplateWithVersion> createLaunchTemplate(const common::frameTools& t,
                                                                         const base::Context& ctx,
                                                                         AsgLaunchTemplateModel& m,
                                                                         tf::diag::Diagnostics& diags);
// The created template copied in, its version as the `version` block.
void syncCreatedLaunchTemplate(AsgLaunchTemplateModel& m, const gen::LaunchTemplateWithVersion& made,
                               tf::diag::Diagnostics& diags);

// After the read's copy: a model without a known block (an import) reads
// the template's latest version as its block.
void readCurrentVersion(const common::frameTools& t, const base::Context& ctx, AsgLaunchTemplateModel& m,
                        tf::diag::Diagnostics& diags);

// After the update's copy: a changed block is sent as a new version, whose
// id becomes latest_version_id; an unchanged one stays as the state holds
// it. An error leaves the state as it was.
void createChangedVersion(const common::frameTools& t, const base::Context& ctx, AsgLaunchTemplateModel& plan,
                          const AsgLaunchTemplateModel& prior, tf::diag::Diagnostics& diags);

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_H_
