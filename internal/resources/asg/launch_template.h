// velmora_asg_launch_template: a launch template with the blueprint of its
// current version. The constructor is in asg.h; the `version` block is read
// and sent alone by its description (resource_asg_launch_template::
// ReadVersion, VersionBody), and this is the rule of its plan, which tests
// look at on its own.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_H_

#include "codegen/generated/resource_asg_launch_template.h"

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

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_LAUNCH_TEMPLATE_H_
