#include "internal/resources/lb/load_balancer.h"

#include "codegen/generated/resource_load_balancer_api.h"
#include "codegen/generated/resource_target_group_api.h"

namespace lb {

std::pair<std::vector<std::string>, bool> stringList(const base::Context&, const tf::types::ListValue& list,
                                                     tf::diag::Diagnostics& diags) {
  if (list.IsNull() || list.IsUnknown()) return {{}, false};
  std::vector<std::string> out;
  diags.Append(list.ElementsAs(out));
  return {std::move(out), true};
}

common::CreatedObject<gen::LoadBalancer> createLoadBalancer(const common::frameTools& t, const base::Context& ctx,
                                                            LoadBalancerModel& m, tf::diag::Diagnostics& diags) {
  const gen::CreateLoadBalancerRequest body = resource_load_balancer::CreateBody(m, diags);
  if (diags.HasError()) return {};
  return common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_load_balancer create", .key = resource_load_balancer::CreateKey(m), .noun = "load balancer",
       .status = 202, .gone = "load balancer {id} is gone right after its create", .settle_failed = ""},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.loadbalancing->CreateLoadBalancerWithResponse(ctx, m.ProjectId.ValueString(), body, {editor});
      },
      &gen::CreateLoadBalancerResponse::JSON202,
      common::KeepingTheAnswer(common::ReadBackBy(t.client, &gen::LoadBalancer::Id, [&](const std::string& id) {
        return t.client.loadbalancing->GetLoadBalancerWithResponse(ctx, m.ProjectId.ValueString(), id);
      })));
}

common::CreatedObject<gen::TargetGroup> createTargetGroup(const common::frameTools& t, const base::Context& ctx,
                                                          TargetGroupModel& m, tf::diag::Diagnostics& diags) {
  const gen::CreateTargetGroupRequest body = resource_target_group::CreateBody(m, diags);
  if (diags.HasError()) return {};
  return common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_target_group create", .key = resource_target_group::CreateKey(m), .noun = "target group",
       .status = 201, .gone = "target group {id} is gone right after its create", .settle_failed = ""},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.loadbalancing->CreateTargetGroupWithResponse(ctx, m.ProjectId.ValueString(), body, {editor});
      },
      &gen::CreateTargetGroupResponse::JSON201,
      common::KeepingTheAnswer(common::ReadBackBy(t.client, &gen::TargetGroup::Id, [&](const std::string& id) {
        return t.client.loadbalancing->GetTargetGroupWithResponse(ctx, m.ProjectId.ValueString(), id);
      })));
}

}  // namespace lb
