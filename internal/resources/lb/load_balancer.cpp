#include "codegen/generated/resource_load_balancer_api.h"
#include "internal/resources/lb/lb.h"
#include "internal/resources/lb/values.h"

namespace lb {

tf::diag::Diagnostics syncLBState(const base::Context& ctx, LoadBalancerModel& m, const gen::LoadBalancer& lb) {
  tf::diag::Diagnostics diags;
  resource_load_balancer::Sync(m, lb, diags);
  keepOrderedList(ctx, m.SubnetIds, lb.SubnetIds ? &*lb.SubnetIds : nullptr, diags);
  keepOrderedList(ctx, m.SecurityGroupIds, lb.SecurityGroupIds ? &*lb.SecurityGroupIds : nullptr, diags);
  return diags;
}

void syncLoadBalancer(const base::Context& ctx, LoadBalancerModel& m, const gen::LoadBalancer& got,
                      tf::diag::Diagnostics& diags) {
  diags.Append(syncLBState(ctx, m, got));
}

}  // namespace lb
