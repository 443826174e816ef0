// The hooks of velmora_asg_launch_template, a launch template with the
// blueprint of its current version (`version`), and of
// velmora_asg_launch_template_version, whose resources are generated
// (codegen/asg_launch_template*.yaml): the template's plan rule, its create
// and the version's own calls that keep the block, and the version's
// refused update.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_H_

#include "api/gen/autoscaling.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_asg_launch_template.h"
#include "codegen/generated/resource_asg_launch_template_version.h"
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

// The update of velmora_asg_launch_template_version, which no plan reaches
// (every input replaces a version): should one still come, it is refused as
// a provider bug and nothing is sent.
base::Result<gen::GetLaunchTemplateVersionResponse> refuseVersionUpdate(
    const common::frameTools& t, const base::Context& ctx,
    const resource_asg_launch_template_version::AsgLaunchTemplateVersionModel& plan,
    const resource_asg_launch_template_version::AsgLaunchTemplateVersionModel& prior, tf::diag::Diagnostics& diags);

// The template's own record never carries `version`; the create's answer
// does, and the version's own calls read and renew it.
//
// The create under its key, read back: the template's fields as they stand
// (a 404 or a gone state: gone) over the answer's, whose version stays.
common::CreatedObject<gen::LaunchTemplateWithVersion> createLaunchTemplate(const common::frameTools& t,
                                                                           const base::Context& ctx,
                                                                           AsgLaunchTemplateModel& m,
                                                                           tf::diag::Diagnostics& diags);
// The created template copied in, its answered version as the block.
void syncCreatedLaunchTemplate(AsgLaunchTemplateModel& m, const gen::LaunchTemplateWithVersion& made,
                               tf::diag::Diagnostics& diags);
// After the read's copy: a model without a known block (an import) reads the
// current version.
void readLaunchTemplateVersion(const common::frameTools& t, const base::Context& ctx, AsgLaunchTemplateModel& m,
                               tf::diag::Diagnostics& diags);
// After the update's copy: a changed block is sent as a new version, whose id
// becomes latest_version_id; an unchanged one stays as the state holds it; an
// error leaves the state as it was.
void newLaunchTemplateVersion(const common::frameTools& t, const base::Context& ctx, AsgLaunchTemplateModel& plan,
                              const AsgLaunchTemplateModel& prior, tf::diag::Diagnostics& diags);

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_H_
