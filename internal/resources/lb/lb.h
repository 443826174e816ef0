// The load-balancing area's resources, in the order the provider lists them.
#ifndef VELMORA_INTERNAL_RESOURCES_LB_LB_H_
#define VELMORA_INTERNAL_RESOURCES_LB_LB_H_

#include <memory>

#include "framework/resource/resource.h"

namespace lb {

std::unique_ptr<tf::resource::Resource> NewLoadBalancerResource();
std::unique_ptr<tf::resource::Resource> NewTargetGroupResource();
std::unique_ptr<tf::resource::Resource> NewListenerResource();
std::unique_ptr<tf::resource::Resource> NewTargetResource();

}  // namespace lb

#endif  // VELMORA_INTERNAL_RESOURCES_LB_LB_H_
