// The auto scaling resources written by hand, by the constructors the
// provider registers: launch templates and groups (with the front door they
// may own). Launch template versions, scaling policies, lifecycle hooks and
// instance attachments are generated units (resource_asg_<type>::NewResource).
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_ASG_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_ASG_H_

#include <memory>

#include "framework/resource/resource.h"

namespace asg {

std::unique_ptr<tf::resource::Resource> NewLaunchTemplateResource();
std::unique_ptr<tf::resource::Resource> NewGroupResource();

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_ASG_H_
