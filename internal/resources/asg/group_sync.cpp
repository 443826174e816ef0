// The group's requests and the copy of what the platform reports.
#include <string>

#include "codegen/generated/resource_asg_auto_scaling_group_api.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/asg/group.h"
#include "internal/velmoraclient/idempotency.h"

namespace asg {

namespace types = tf::types;
using types::Known;

gen::AutoScalingGroupCreateRequest buildGroupCreate(const AsgAutoScalingGroupModel& m, tf::diag::Diagnostics& diags) {
  gen::AutoScalingGroupCreateRequest body = resource_asg_auto_scaling_group::CreateBody(m, diags);
  body.LoadBalancer = lbSpecFromPlan(m.LoadBalancer, diags);
  return body;
}

gen::AutoScalingGroupUpdateRequest buildGroupUpdate(const AsgAutoScalingGroupModel& p,
                                                    const AsgAutoScalingGroupModel& s, tf::diag::Diagnostics& diags) {
  gen::AutoScalingGroupUpdateRequest body = resource_asg_auto_scaling_group::UpdateBody(p, s, diags);
  if (Known(p.LoadBalancer)) {
    body.LoadBalancer = lbSpecFromPlan(p.LoadBalancer, diags);
  } else if (Known(s.LoadBalancer)) {
    body.LoadBalancer = gen::AutoScalingGroupLoadBalancerSpec{.Create = false};
  }
  // Unknown (left to the platform) is not sent: an empty list would drop
  // the bindings velmora_lb_target made. Beside a front door block (a
  // teardown, or the kept `create = false`) the configured groups go with
  // it when they change, or the group would stay unbound.
  if (!body.LoadBalancer || !p.TargetGroupIds.Equal(s.TargetGroupIds)) {
    body.TargetGroupIds = listStrings(p.TargetGroupIds, diags);
  }
  return body;
}

void syncGroup(AsgAutoScalingGroupModel& m, const gen::AutoScalingGroup& g, tf::diag::Diagnostics& diags) {
  resource_asg_auto_scaling_group::Sync(m, g, diags);
  syncOwnedLB(m, g.LoadBalancer, diags);
}

}  // namespace asg
