// The hooks of velmora_asg_launch_template_version, whose resource is
// generated (codegen/asg_launch_template_version.yaml): the create's copy,
// which keeps the new id. (The refused update is the description's.)
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_VERSION_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_VERSION_H_

#include "api/gen/autoscaling.gen.h"
#include "codegen/generated/resource_asg_launch_template_version.h"
#include "framework/diag/diagnostics.h"

namespace asg {

using versionModel = resource_asg_launch_template_version::AsgLaunchTemplateVersionModel;

// Copies the created version in (the description's copy); a copy that
// fails still keeps the new id, so that the version stays tracked.
void syncCreatedVersion(versionModel& m, const gen::LaunchTemplateVersion& version, tf::diag::Diagnostics& diags);

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_VERSION_H_
