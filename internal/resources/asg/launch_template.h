// velmora_asg_launch_template: a launch template with the blueprint of its
// current version. The constructor is in asg.h; these are the steps tests
// look at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_H_

#include "api/gen/autoscaling.gen.h"
#include "codegen/generated/resource_asg_launch_template.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/asg/version_fields.h"

namespace asg {

using resource_asg_launch_template::AsgLaunchTemplateModel;

// The sixteen attributes of a `version` block (a null or unknown block gives
// sixteen null values).
versionFields fieldsOfVersion(const resource_asg_launch_template::VersionValue& block);

// A stored version as a known `version` block, with `prior` (the plan's or
// the state's block) deciding what versionFieldsFromAPI keeps.
resource_asg_launch_template::VersionValue versionValueFromAPI(
    const gen::LaunchTemplateVersion& version, const resource_asg_launch_template::VersionValue& prior,
    tf::diag::Diagnostics& diags);

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_H_
