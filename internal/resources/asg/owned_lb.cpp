#include "internal/resources/asg/owned_lb.h"

#include <string>
#include <utility>
#include <vector>

#include "api/gen/autoscaling.api.gen.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/common/certificate_id.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/poll.h"

namespace asg {

namespace types = tf::types;
using resource_asg_auto_scaling_group::HealthCheckValue;
using resource_asg_auto_scaling_group::ListenerValue;
using types::Known;

namespace {

types::StringValue EnumOrNull(const auto& e) {
  return e ? types::StringValue::Known(e->Value()) : types::StringValue::Null();
}

// `object` with every unknown attribute (and member of a known nested
// object) made null.
types::ObjectValue NullUnknownAttributes(const types::ObjectValue& object) {
  types::AttrValues attrs;
  for (const auto& [name, value] : object.Attributes()) {
    if (value.IsUnknown()) {
      attrs[name] = value.Type().ValueType();
    } else if (const auto* nested = value.As<types::ObjectValue>(); nested && Known(*nested)) {
      attrs[name] = NullUnknownAttributes(*nested);
    } else {
      attrs[name] = value;
    }
  }
  return types::ObjectValue::Must(object.AttributeTypes(), std::move(attrs));
}

}  // namespace

bool knownV(const types::AttrValue& value) { return Known(value); }

std::optional<gen::AutoScalingGroupLoadBalancerSpec> lbSpecFromPlan(const LoadBalancerValue& block,
                                                                    tf::diag::Diagnostics& diags) {
  if (!Known(block)) return std::nullopt;
  gen::AutoScalingGroupLoadBalancerSpec request;
  if (Known(block.Create)) {
    request.Create = block.Create.ValueBool();
    if (!block.Create.ValueBool()) return request;
  }
  if (Known(block.Scheme)) request.Scheme = gen::AutoScalingGroupLoadBalancerSpecScheme(block.Scheme.ValueString());
  if (Known(block.Port)) request.Port = block.Port.ValueInt64();
  if (Known(block.Protocol)) {
    request.Protocol = gen::AutoScalingGroupLoadBalancerSpecProtocol(block.Protocol.ValueString());
  }
  if (Known(block.HealthCheck)) {
    const HealthCheckValue hc = resource_asg_auto_scaling_group::NewHealthCheckValue(
        HealthCheckValue::AttributeTypes(), block.HealthCheck.Attributes(), diags);
    gen::TargetGroupHealthCheck out;
    if (Known(hc.Enabled)) out.Enabled = hc.Enabled.ValueBool();
    out.Path = common::OptionalString(hc.Path);
    if (Known(hc.Protocol)) out.Protocol = gen::TargetGroupHealthCheckProtocol(hc.Protocol.ValueString());
    out.ExpectStatus = common::OptionalString(hc.ExpectStatus);
    out.IntervalMs = common::OptionalInt64(hc.IntervalMs);
    out.TimeoutMs = common::OptionalInt64(hc.TimeoutMs);
    out.HealthyThreshold = common::OptionalInt64(hc.HealthyThreshold);
    out.UnhealthyThreshold = common::OptionalInt64(hc.UnhealthyThreshold);
    request.HealthCheck = out;
  }
  if (Known(block.Listener)) {
    const ListenerValue l = resource_asg_auto_scaling_group::NewListenerValue(ListenerValue::AttributeTypes(),
                                                                              block.Listener.Attributes(), diags);
    gen::AutoScalingGroupLoadBalancerSpecListener out;
    out.Port = common::OptionalInt64(l.Port);
    if (Known(l.Protocol)) out.Protocol = gen::AutoScalingGroupLoadBalancerSpecListenerProtocol(l.Protocol.ValueString());
    if (Known(l.CertificateIds) && !l.CertificateIds.Elements().empty()) {
      out.CertificateIds = listStrings(l.CertificateIds, diags);
    } else if (Known(l.CertificateId)) {
      out.CertificateId = l.CertificateId.ValueString();
    }
    request.Listener = out;
  }
  return request;
}

void syncOwnedLB(AsgAutoScalingGroupModel& model, const std::optional<gen::AutoScalingGroupLoadBalancer>& reported,
                 tf::diag::Diagnostics& diags) {
  const LoadBalancerValue& held = model.LoadBalancer;
  if (!reported) {
    if (Known(held) && Known(held.Create) && !held.Create.ValueBool()) {
      const types::ObjectValue kept = NullUnknownAttributes(held.ToObjectValue(diags));
      model.LoadBalancer = resource_asg_auto_scaling_group::NewLoadBalancerValue(LoadBalancerValue::AttributeTypes(),
                                                                                 kept.Attributes(), diags);
    } else {
      model.LoadBalancer = LoadBalancerValue();
    }
    return;
  }
  const gen::AutoScalingGroupLoadBalancer& lb = *reported;

  types::ObjectValue health = types::ObjectValue::Null(HealthCheckValue::AttributeTypes());
  if (lb.HealthCheck) {
    const gen::TargetGroupHealthCheck& hc = *lb.HealthCheck;
    const HealthCheckValue v = resource_asg_auto_scaling_group::NewHealthCheckValue(
        HealthCheckValue::AttributeTypes(),
        {{"enabled", common::NullableBool(hc.Enabled)},
         {"expect_status", common::NullableString(hc.ExpectStatus)},
         {"healthy_threshold", common::NullableInt64(hc.HealthyThreshold)},
         {"interval_ms", common::NullableInt64(hc.IntervalMs)},
         {"path", common::NullableString(hc.Path)},
         {"protocol", EnumOrNull(hc.Protocol)},
         {"timeout_ms", common::NullableInt64(hc.TimeoutMs)},
         {"unhealthy_threshold", common::NullableInt64(hc.UnhealthyThreshold)}},
        diags);
    health = v.ToObjectValue(diags);
  }

  std::vector<std::string> answered;
  if (lb.Listener.CertificateIds && !lb.Listener.CertificateIds->empty()) {
    answered = *lb.Listener.CertificateIds;
  } else if (lb.Listener.CertificateId && !lb.Listener.CertificateId->empty()) {
    answered = {*lb.Listener.CertificateId};
  }
  types::ListValue certificates = types::ListValue::Null(types::StringType());
  if (!answered.empty()) {
    // References configured as ARNs stay ARNs where the platform answers
    // the ids they name.
    std::vector<std::string> configured;
    if (Known(held) && Known(held.Listener)) {
      auto it = held.Listener.Attributes().find("certificate_ids");
      if (it != held.Listener.Attributes().end()) {
        if (const auto* list = it->second.As<types::ListValue>(); list && Known(*list)) {
          diags.Append(list->ElementsAs(configured));
        }
      }
    }
    certificates = stringList(common::KeepConfiguredCertificateRefs(configured, answered));
  }
  const ListenerValue listener = resource_asg_auto_scaling_group::NewListenerValue(
      ListenerValue::AttributeTypes(),
      {{"certificate_id", common::NullableString(lb.Listener.CertificateId)},
       {"certificate_ids", certificates},
       {"port", types::Int64Value::Known(lb.Listener.Port)},
       {"protocol", types::StringValue::Known(lb.Listener.Protocol)}},
      diags);

  const types::BoolValue create =
      Known(held) && Known(held.Create) ? held.Create : types::BoolValue::Known(true);
  model.LoadBalancer = resource_asg_auto_scaling_group::NewLoadBalancerValue(
      LoadBalancerValue::AttributeTypes(),
      {{"create", create},
       {"dns_name", common::NullableString(lb.DnsName)},
       {"health_check", health},
       {"internal_ip", common::NullableString(lb.InternalIp)},
       {"listener", listener.ToObjectValue(diags)},
       {"listener_id", common::NullableString(lb.ListenerId)},
       {"load_balancer_id", common::NullableString(lb.LoadBalancerId)},
       {"port", types::Int64Value::Known(lb.Port)},
       {"protocol", types::StringValue::Known(lb.Protocol)},
       {"reason", common::NullableString(lb.Reason)},
       {"scheme", types::StringValue::Known(lb.Scheme.Value())},
       {"status", types::StringValue::Known(lb.Status.Value())},
       {"target_group_id", common::NullableString(lb.TargetGroupId)}},
      diags);
}

base::Result<gen::AutoScalingGroup> waitOwnedLB(const base::Context& ctx, const common::clientAPI& client,
                                                const velmoraclient::WaitClock& clock, std::string_view project,
                                                std::string_view group_id, bool deleting) {
  velmoraclient::PollOptions options = velmoraclient::waits::kAutoScalingGroupFrontDoor;
  options.ID = std::string(group_id);
  auto fetch = [&](const base::Context& c) -> base::Result<std::optional<gen::AutoScalingGroup>> {
    auto got = client.autoscaling->GetAutoScalingGroupWithResponse(c, project, group_id);
    if (!got) return std::unexpected(got.error());
    if (!got->JSON200) return std::unexpected(client.HTTPError(got->StatusCode(), got->Body));
    return std::optional<gen::AutoScalingGroup>(*got->JSON200);
  };
  auto judge = [deleting](const gen::AutoScalingGroup& g) {
    velmoraclient::PollVerdict v;
    if (deleting) {
      v.Done = !g.LoadBalancer.has_value();
      v.State = "deleting";
      return v;
    }
    if (!g.LoadBalancer) {
      v.Failed = true;
      v.State = "absent";
      v.FailureReason = "the group has no owned load balancer";
      return v;
    }
    const std::string& status = g.LoadBalancer->Status.Value();
    v.State = status;
    if (status == "active") {
      v.Done = true;
    } else if (status == "error") {
      v.Failed = true;
      v.FailureReason = "the owned load balancer reported an error: " + g.LoadBalancer->Reason.value_or("");
    }
    return v;
  };
  return velmoraclient::Poll(ctx, fetch, judge, options, clock);
}

}  // namespace asg
