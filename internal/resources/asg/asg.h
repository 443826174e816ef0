// The auto scaling resources, by the constructors the provider registers:
// launch templates and their versions, groups (with the front door they may
// own), scaling policies, lifecycle hooks and instance attachments.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_ASG_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_ASG_H_

#include <memory>

#include "framework/resource/resource.h"

namespace asg {

std::unique_ptr<tf::resource::Resource> NewLaunchTemplateResource();
std::unique_ptr<tf::resource::Resource> NewLaunchTemplateVersionResource();
std::unique_ptr<tf::resource::Resource> NewGroupResource();
std::unique_ptr<tf::resource::Resource> NewScalingPolicyResource();
std::unique_ptr<tf::resource::Resource> NewLifecycleHookResource();
std::unique_ptr<tf::resource::Resource> NewAttachmentResource();

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_ASG_H_
