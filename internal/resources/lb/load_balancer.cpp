#include <string>
#include <utility>

#include "codegen/generated/resource_load_balancer_api.h"
#include "internal/resources/lb/lb.h"
#include "internal/resources/lb/values.h"

namespace lb {

tf::diag::Diagnostics syncLBState(const base::Context& ctx, LoadBalancerModel& m, const gen::LoadBalancer& lb) {
  tf::diag::Diagnostics diags;
  resource_load_balancer::Sync(m, lb, diags);
  m.OwnedBy = ownedBy<resource_load_balancer::OwnedByValue>(lb.OwnedBy, resource_load_balancer::NewOwnedByValueMust);
  keepOrderedList(ctx, m.SubnetIds, lb.SubnetIds ? &*lb.SubnetIds : nullptr, diags);
  keepOrderedList(ctx, m.SecurityGroupIds, lb.SecurityGroupIds ? &*lb.SecurityGroupIds : nullptr, diags);
  return diags;
}

void syncLoadBalancer(const base::Context& ctx, LoadBalancerModel& m, const gen::LoadBalancer& got,
                      tf::diag::Diagnostics& diags) {
  diags.Append(syncLBState(ctx, m, got));
}

common::CreatedObject<gen::LoadBalancer> createLoadBalancer(const common::frameTools& t, const base::Context& ctx,
                                                            LoadBalancerModel& m, tf::diag::Diagnostics& diags) {
  const gen::CreateLoadBalancerRequest body = resource_load_balancer::CreateBody(m, diags);
  if (diags.HasError()) return {};
  const std::string project = m.ProjectId.ValueString();
  return common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_load_balancer create",
       .key = resource_load_balancer::CreateKey(m),
       .noun = "load balancer",
       .status = 202,
       .gone = "load balancer {id} is gone right after its create",
       .settle_failed = ""},
      [&](const gen::RequestEditorFn& e) {
        return t.client.loadbalancing->CreateLoadBalancerWithResponse(ctx, project, body, {e});
      },
      &gen::CreateLoadBalancerResponse::JSON202,
      // The answer is what the state keeps; the read-back only tells a
      // replayed answer of an object since deleted.
      common::KeepingTheAnswer(common::ReadBackBy(t.client, &gen::LoadBalancer::Id, [&](const std::string& id) {
        return t.client.loadbalancing->GetLoadBalancerWithResponse(ctx, project, id);
      })));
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
