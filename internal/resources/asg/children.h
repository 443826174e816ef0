// The children a group keys by name, written whole by one PUT for create
// and update alike: velmora_asg_lifecycle_hook and velmora_asg_scaling_policy.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_CHILDREN_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_CHILDREN_H_

#include "codegen/generated/resource_asg_lifecycle_hook.h"
#include "codegen/generated/resource_asg_scaling_policy.h"

namespace asg {

// `notification_metadata` and `config` are JSON texts.
using hookModel = resource_asg_lifecycle_hook::AsgLifecycleHookModel;
using policyModel = resource_asg_scaling_policy::AsgScalingPolicyModel;

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_CHILDREN_H_
