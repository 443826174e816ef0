// The hooks of velmora_asg_launch_template_version, whose resource is
// generated (codegen/asg_launch_template_version.yaml): the create's copy,
// which keeps the new id, and the refused update.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_VERSION_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_VERSION_H_

#include "api/gen/autoscaling.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_asg_launch_template_version.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/resource_frame.h"

namespace asg {

using versionModel = resource_asg_launch_template_version::AsgLaunchTemplateVersionModel;

// Copies the created version in (the description's copy); a copy that
// fails still keeps the new id, so that the version stays tracked.
void syncCreatedVersion(versionModel& m, const gen::LaunchTemplateVersion& version, tf::diag::Diagnostics& diags);
// A version is never changed: an update is an error, as a provider bug.
base::Result<gen::GetLaunchTemplateVersionResponse> refuseVersionUpdate(const common::frameTools& t,
                                                                        const base::Context& ctx,
                                                                        const versionModel& plan,
                                                                        const versionModel& prior,
                                                                        tf::diag::Diagnostics& diags);

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_VERSION_H_
