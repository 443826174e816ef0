// The load-balancing area's resources. velmora_load_balancer,
// velmora_target_group, velmora_lb_listener and velmora_lb_target are
// generated units (resource_load_balancer::NewResource,
// resource_target_group::NewResource, resource_lb_listener::NewResource,
// resource_lb_target::NewResource); the load balancer's and the target
// group's descriptions say all of them, the listener's hooks are in
// listener.h and the target's in target.h.
#ifndef VELMORA_INTERNAL_RESOURCES_LB_LB_H_
#define VELMORA_INTERNAL_RESOURCES_LB_LB_H_

#include "codegen/generated/resource_load_balancer.h"
#include "codegen/generated/resource_target_group.h"

namespace lb {

using resource_load_balancer::LoadBalancerModel;
using resource_target_group::TargetGroupModel;

}  // namespace lb

#endif  // VELMORA_INTERNAL_RESOURCES_LB_LB_H_
