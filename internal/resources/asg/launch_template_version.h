// velmora_asg_launch_template_version: one immutable version of a launch
// template. The constructor is in asg.h.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_VERSION_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_VERSION_H_

#include "api/gen/autoscaling.gen.h"
#include "codegen/generated/resource_asg_launch_template_version.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/asg/version_fields.h"

namespace asg {

// The generated model with the steps between it and the blueprint.
struct versionModel : resource_asg_launch_template_version::AsgLaunchTemplateVersionModel {
  // The sixteen blueprint attributes (metadata_options as a plain object).
  versionFields fields() const;
  // Copies a stored version in: the blueprint by versionFieldsFromAPI with
  // fields() as the prior values, id, version_number and
  // launch_template_id; project_id stays.
  void sync(const gen::LaunchTemplateVersion& version, tf::diag::Diagnostics& diags);
};

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_VERSION_H_
