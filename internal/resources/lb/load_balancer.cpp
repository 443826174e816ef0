#include <string>
#include <utility>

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

// Reached only for security_group_ids, the one input that does not replace
// the load balancer: the PATCH sends the planned list (an empty one removes
// every group) and its answer becomes the state. The PATCH carries the
// client's random key: the same change sent twice is harmless.
base::Result<gen::UpdateLoadBalancerResponse> updateLoadBalancer(const common::frameTools& t,
                                                                 const base::Context& ctx,
                                                                 const LoadBalancerModel& plan,
                                                                 const LoadBalancerModel&,
                                                                 tf::diag::Diagnostics& diags) {
  gen::UpdateLoadBalancerRequest body;
  auto [groups, ok] = stringList(ctx, plan.SecurityGroupIds, diags);
  // The diagnostics say why; nothing is sent.
  if (diags.HasError()) return base::Fail("the security groups do not convert");
  if (ok) body.SecurityGroupIds = gen::List<std::string>(std::move(groups));
  return t.client.loadbalancing->UpdateLoadBalancerWithResponse(ctx, plan.ProjectId.ValueString(),
                                                                plan.Id.ValueString(), body);
}

}  // namespace lb
