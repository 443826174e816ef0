// The models of velmora_load_balancer and velmora_target_group, generated
// units whose one hook is their create (the listener's are in listener.h,
// the target's in target.h), and the conversion of the load balancer's
// lists.
#ifndef VELMORA_INTERNAL_RESOURCES_LB_LOAD_BALANCER_H_
#define VELMORA_INTERNAL_RESOURCES_LB_LOAD_BALANCER_H_

#include <string>
#include <utility>
#include <vector>

#include "api/gen/loadbalancing.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_load_balancer.h"
#include "codegen/generated/resource_target_group.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"

namespace lb {

using resource_load_balancer::LoadBalancerModel;
using resource_target_group::TargetGroupModel;

// The elements of a known list as strings, in order, and true; a null or
// unknown list gives no strings and false. Conversion errors are appended
// to `diags`.
std::pair<std::vector<std::string>, bool> stringList(const base::Context& ctx, const tf::types::ListValue& list,
                                                     tf::diag::Diagnostics& diags);

// The create under the description's key. The answer is what the state
// keeps: the read-back of the new object only tells a replayed answer of an
// object deleted since. The frames' Create.
common::CreatedObject<gen::LoadBalancer> createLoadBalancer(const common::frameTools& t, const base::Context& ctx,
                                                            LoadBalancerModel& m, tf::diag::Diagnostics& diags);
common::CreatedObject<gen::TargetGroup> createTargetGroup(const common::frameTools& t, const base::Context& ctx,
                                                          TargetGroupModel& m, tf::diag::Diagnostics& diags);

}  // namespace lb

#endif  // VELMORA_INTERNAL_RESOURCES_LB_LOAD_BALANCER_H_
