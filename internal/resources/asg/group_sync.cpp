// The group's requests and the copy of what the platform reports.
#include <string>
#include <vector>

#include "internal/resources/asg/frame.h"
#include "internal/resources/asg/group.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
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
  gen::AutoScalingGroupCreateRequest body;
  body.Name = m.Name.ValueString();
  body.LaunchTemplateId = m.LaunchTemplateId.ValueString();
  body.MinSize = m.MinSize.ValueInt64();
  body.MaxSize = m.MaxSize.ValueInt64();
  body.SubnetIds = listStrings(m.SubnetIds, diags).value_or(gen::List<std::string>());
  body.LaunchTemplateVersion = common::OptionalString(m.LaunchTemplateVersion);
  body.DesiredSize = common::OptionalInt64(m.DesiredSize);
  body.DefaultCooldownSeconds = common::OptionalInt64(m.DefaultCooldownSeconds);
  body.HealthCheckGracePeriodSeconds = common::OptionalInt64(m.HealthCheckGracePeriodSeconds);
  if (Known(m.HealthCheckType)) {
    body.HealthCheckType = gen::AutoScalingGroupCreateRequestHealthCheckType(m.HealthCheckType.ValueString());
  }
  body.Description = common::OptionalString(m.Description);
  body.TargetGroupIds = listStrings(m.TargetGroupIds, diags);
  body.TerminationPolicies = listStrings(m.TerminationPolicies, diags);
  body.Tags = common::TagsFromModel(m.Tags, diags);
  body.LoadBalancer = lbSpecFromPlan(m.LoadBalancer, diags);
  return body;
}

gen::AutoScalingGroupUpdateRequest buildGroupUpdate(const AsgAutoScalingGroupModel& p,
                                                    const AsgAutoScalingGroupModel& s, tf::diag::Diagnostics& diags) {
  gen::AutoScalingGroupUpdateRequest body;
  if (Known(p.LaunchTemplateId) && !p.LaunchTemplateId.Equal(s.LaunchTemplateId)) {
    body.LaunchTemplateId = p.LaunchTemplateId.ValueString();
  }
  body.LaunchTemplateVersion = common::OptionalString(p.LaunchTemplateVersion);
  body.MinSize = common::OptionalInt64(p.MinSize);
  body.MaxSize = common::OptionalInt64(p.MaxSize);
  body.DesiredSize = common::OptionalInt64(p.DesiredSize);
  body.DefaultCooldownSeconds = common::OptionalInt64(p.DefaultCooldownSeconds);
  body.HealthCheckGracePeriodSeconds = common::OptionalInt64(p.HealthCheckGracePeriodSeconds);
  if (Known(p.HealthCheckType)) {
    body.HealthCheckType = gen::AutoScalingGroupUpdateRequestHealthCheckType(p.HealthCheckType.ValueString());
  }
  // Left to the platform, the description and tags are not sent: an empty
  // one would wipe what was set elsewhere. A configured "" or {} clears.
  body.Description = common::OptionalString(p.Description);
  body.Tags = common::TagsFromModel(p.Tags, diags);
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
  m.Id = types::StringValue::Known(g.Id);
  m.Arn = types::StringValue::Known(g.Arn);
  m.ProjectId = types::StringValue::Known(g.ProjectId);
  m.Name = types::StringValue::Known(g.Name);
  m.Region = types::StringValue::Known(g.Region);
  m.VpcId = types::StringValue::Known(g.VpcId);
  m.State = types::StringValue::Known(g.State.Value());
  m.LaunchTemplateId = types::StringValue::Known(g.LaunchTemplateId);
  m.LaunchTemplateVersion = types::StringValue::Known(g.LaunchTemplateVersion);
  m.MinSize = types::Int64Value::Known(g.MinSize);
  m.MaxSize = types::Int64Value::Known(g.MaxSize);
  m.DesiredSize = types::Int64Value::Known(g.DesiredSize);
  m.DefaultCooldownSeconds = types::Int64Value::Known(g.DefaultCooldownSeconds);
  m.HealthCheckGracePeriodSeconds = types::Int64Value::Known(g.HealthCheckGracePeriodSeconds);
  m.HealthCheckType = types::StringValue::Known(g.HealthCheckType.Value());
  m.Description = common::TextKeepingEmpty(m.Description, g.Description);
  m.LastLaunchError = common::NullIfEmpty(g.LastLaunchError);
  m.LastLaunchErrorAt =
      g.LastLaunchErrorAt ? types::StringValue::Known(gen::FormatTime(*g.LastLaunchErrorAt)) : types::StringValue::Null();
  m.SubnetIds = ListFrom(m.SubnetIds, g.SubnetIds, false);
  m.AvailabilityZones = ListFrom(m.AvailabilityZones, g.AvailabilityZones, false);
  m.TargetGroupIds = ListFrom(m.TargetGroupIds, g.TargetGroupIds, true);
  m.SuspendedProcesses = ListFrom(m.SuspendedProcesses, Texts(g.SuspendedProcesses), false);
  m.TerminationPolicies = ListFrom(m.TerminationPolicies, Texts(g.TerminationPolicies), false);
  if (!g.Tags.empty() || Known(m.Tags)) {
    m.Tags = common::TagsToModel(g.Tags, diags);
  } else {
    m.Tags = types::MapValue::Null(types::StringType());
  }
  syncOwnedLB(m, g.LoadBalancer, diags);
}

common::IdempotencyInputs groupIdempotency(const AsgAutoScalingGroupModel& m) {
  using velmoraclient::StringOrEmpty;
  const std::string name = StringOrEmpty(m.Name);
  return {.scope = "velmora_asg_auto_scaling_group/" + StringOrEmpty(m.ProjectId) + "/" + name,
          .fingerprint = velmoraclient::Fingerprint({name})};
}

}  // namespace asg
