// The load-balancing area's resources. velmora_load_balancer,
// velmora_target_group, velmora_lb_listener and velmora_lb_target are
// generated units (resource_load_balancer::NewResource,
// resource_target_group::NewResource, resource_lb_listener::NewResource,
// resource_lb_target::NewResource); these are the load balancer's hooks (the
// target group's description says all of it), the listener's are in
// listener.h and the target's in target.h.
#ifndef VELMORA_INTERNAL_RESOURCES_LB_LB_H_
#define VELMORA_INTERNAL_RESOURCES_LB_LB_H_

#include <memory>

#include "api/gen/loadbalancing.api.gen.h"
#include "api/gen/loadbalancing.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_load_balancer.h"
#include "codegen/generated/resource_target_group.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/resource_frame.h"

namespace lb {

using resource_load_balancer::LoadBalancerModel;
using resource_target_group::TargetGroupModel;

// Copies the platform's load balancer into `model`. A configured "" of
// description or display_name that the answer leaves out stays; the two
// lists keep the model's order while they hold the same members.
tf::diag::Diagnostics syncLBState(const base::Context& ctx, LoadBalancerModel& model, const gen::LoadBalancer& lb);

// The load balancer's hook: the copy above in the frame's form.
void syncLoadBalancer(const base::Context& ctx, LoadBalancerModel& m, const gen::LoadBalancer& got,
                      tf::diag::Diagnostics& diags);

}  // namespace lb

#endif  // VELMORA_INTERNAL_RESOURCES_LB_LB_H_
