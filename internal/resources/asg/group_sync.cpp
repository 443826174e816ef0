// The group's requests and the copy of what the platform reports.
#include <string>
#include <vector>

#include "codegen/generated/resource_asg_auto_scaling_group_api.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/asg/group.h"
#include "internal/velmoraclient/idempotency.h"

namespace asg {

namespace types = tf::types;
using types::Known;

namespace {

// The list rule: the platform's items; an empty answer stays null where
// `keep_null` and the value was not known.
types::ListValue ListFrom(const types::ListValue& current, const std::vector<std::string>& items, bool keep_null) {
  if (items.empty() && keep_null && !Known(current)) return types::ListValue::Null(types::StringType());
  return stringList(items);
}

template <typename E>
std::vector<std::string> Texts(const gen::List<E>& items) {
  std::vector<std::string> out;
  for (const auto& e : items) {
    if constexpr (std::is_same_v<E, std::string>) {
      out.push_back(e);
    } else {
      out.push_back(e.Value());
    }
  }
  return out;
}

}  // namespace

gen::AutoScalingGroupCreateRequest buildGroupCreate(const AsgAutoScalingGroupModel& m, tf::diag::Diagnostics& diags) {
  gen::AutoScalingGroupCreateRequest body = resource_asg_auto_scaling_group::CreateBody(m, diags);
  body.SubnetIds = listStrings(m.SubnetIds, diags).value_or(gen::List<std::string>());
  body.TargetGroupIds = listStrings(m.TargetGroupIds, diags);
  body.TerminationPolicies = listStrings(m.TerminationPolicies, diags);
  body.LoadBalancer = lbSpecFromPlan(m.LoadBalancer, diags);
  return body;
}

gen::AutoScalingGroupUpdateRequest buildGroupUpdate(const AsgAutoScalingGroupModel& p,
                                                    const AsgAutoScalingGroupModel& s, tf::diag::Diagnostics& diags) {
  gen::AutoScalingGroupUpdateRequest body = resource_asg_auto_scaling_group::UpdateBody(p, diags);
  if (Known(p.LaunchTemplateId) && !p.LaunchTemplateId.Equal(s.LaunchTemplateId)) {
    body.LaunchTemplateId = p.LaunchTemplateId.ValueString();
  }
  body.SubnetIds = listStrings(p.SubnetIds, diags);
  body.TerminationPolicies = listStrings(p.TerminationPolicies, diags);
  if (knownV(p.LoadBalancer)) {
    body.LoadBalancer = lbSpecFromPlan(p.LoadBalancer, diags);
  } else if (knownV(s.LoadBalancer)) {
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
  m.LastLaunchErrorAt =
      g.LastLaunchErrorAt ? types::StringValue::Known(gen::FormatTime(*g.LastLaunchErrorAt)) : types::StringValue::Null();
  m.SubnetIds = ListFrom(m.SubnetIds, g.SubnetIds, false);
  m.AvailabilityZones = ListFrom(m.AvailabilityZones, g.AvailabilityZones, false);
  m.TargetGroupIds = ListFrom(m.TargetGroupIds, g.TargetGroupIds, true);
  m.SuspendedProcesses = ListFrom(m.SuspendedProcesses, Texts(g.SuspendedProcesses), false);
  m.TerminationPolicies = ListFrom(m.TerminationPolicies, Texts(g.TerminationPolicies), false);
  syncOwnedLB(m, g.LoadBalancer, diags);
}

common::IdempotencyInputs groupIdempotency(const AsgAutoScalingGroupModel& m) {
  using velmoraclient::StringOrEmpty;
  const std::string name = StringOrEmpty(m.Name);
  return {.scope = "velmora_asg_auto_scaling_group/" + StringOrEmpty(m.ProjectId) + "/" + name,
          .fingerprint = velmoraclient::Fingerprint({name})};
}

}  // namespace asg
