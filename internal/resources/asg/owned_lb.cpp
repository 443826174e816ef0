/*
 * Carries an auto scaling group's `load_balancer` block between the Terraform model and the API.
 * On the way out the planned block becomes a request, on the way back the group's answer is merged
 * with the block the model still holds, and a poll loop watches the group in between. The merge
 * needs the old block for what the answer cannot tell: the configured `create` and the ARN form of
 * certificates. So the model must still hold the planned or prior block when the answer is copied
 * in.
 */
#include "internal/resources/asg/owned_lb.h"

#include <string>
#include <utility>
#include <vector>

#include "api/gen/autoscaling.api.gen.h"
#include "codegen/generated/resource_asg_auto_scaling_group_api.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/common/certificate_id.h"
#include "internal/velmoraclient/poll.h"

namespace asg {

namespace types = tf::types;
using resource_asg_auto_scaling_group::ListenerValue;
using types::Known;

namespace {

// `object` with every unknown attribute (and member of a known nested
// object) made null.
types::ObjectValue NullUnknownAttributes(const types::ObjectValue& object) {
  types::AttrValues attrs;
  for (const auto& [name, value] : object.Attributes()) {
    if (value.IsUnknown()) {
      // The null comes from the attribute's own type, so the rebuilt object still fits the
      // attribute types handed to Must.
      attrs[name] = value.Type().ValueType();
    } else if (const auto* nested = value.As<types::ObjectValue>(); nested && Known(*nested)) {
      // Only known nested objects are descended into; a null one is copied as it is, and an
      // unknown one became a null above.
      attrs[name] = NullUnknownAttributes(*nested);
    } else {
      attrs[name] = value;
    }
  }
  return types::ObjectValue::Must(object.AttributeTypes(), std::move(attrs));
}

}  // namespace

std::optional<gen::AutoScalingGroupLoadBalancerSpec> lbSpecFromPlan(const LoadBalancerValue& block,
                                                                    tf::diag::Diagnostics& diags) {
  if (!Known(block)) return std::nullopt;
  // Known defaults are dropped here: a block with `create` false and port 80 sends only
  // {"create":false}.
  if (Known(block.Create) && !block.Create.ValueBool()) return gen::AutoScalingGroupLoadBalancerSpec{.Create = false};
  gen::AutoScalingGroupLoadBalancerSpec request = resource_asg_auto_scaling_group::LoadBalancerBody(block, diags);
  // The list of certificates, when it is sent, stands for the deprecated
  // single one.
  if (request.Listener && request.Listener->CertificateIds) request.Listener->CertificateId.reset();
  return request;
}

void syncOwnedLB(AsgAutoScalingGroupModel& model, const std::optional<gen::AutoScalingGroupLoadBalancer>& reported,
                 tf::diag::Diagnostics& diags) {
  // This is a reference into the model, not a copy. Assigning model.LoadBalancer replaces what it
  // reads, so each branch finishes with `held` before it assigns.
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
  LoadBalancerValue got = resource_asg_auto_scaling_group::ReadLoadBalancer(held, lb, diags);

  std::vector<std::string> answered;
  // The list wins over the single id, and an empty list counts as no list: no ids with
  // certificateId "cert-a" gives ["cert-a"].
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
    // After an import the held block is null, so `configured` stays empty and there is no ARN form
    // to restore.
    if (Known(held) && Known(held.Listener)) {
      auto it = held.Listener.Attributes().find("certificate_ids");
      if (it != held.Listener.Attributes().end()) {
        if (const auto* list = it->second.As<types::ListValue>(); list && Known(*list)) {
          diags.Append(list->ElementsAs(configured));
        }
      }
    }
    // For example, configured ARNs of cert-a and cert-x against answered [cert-a, cert-b] give
    // [ARN of cert-a, cert-b].
    certificates = stringList(common::KeepConfiguredCertificateRefs(configured, answered));
  }
  // The list worked out above replaces whatever the generated read put in `certificate_ids`; the
  // other listener attributes pass through.
  if (Known(got.Listener)) {
    types::AttrValues listener = got.Listener.Attributes();
    listener["certificate_ids"] = certificates;
    got.Listener = types::ObjectValue::Must(ListenerValue::AttributeTypes(), std::move(listener));
  }
  // `create` is what the configuration asked for; a front door there is
  // one the group was asked to own.
  got.Create = Known(held) && Known(held.Create) ? held.Create : types::BoolValue::Known(true);
  model.LoadBalancer = got;
}

base::Result<gen::AutoScalingGroup> waitOwnedLB(const base::Context& ctx, const common::clientAPI& client,
                                                const velmoraclient::WaitClock& clock, std::string_view project,
                                                std::string_view group_id, bool deleting) {
  velmoraclient::PollOptions options = velmoraclient::waits::kAutoScalingGroupFrontDoor;
  options.ID = std::string(group_id);
  // Captures by reference, which holds because Poll runs to its end before this function returns.
  // An answer without a 200 body becomes an error, also while deleting.
  auto fetch = [&](const base::Context& c) -> base::Result<std::optional<gen::AutoScalingGroup>> {
    auto got = client.autoscaling->GetAutoScalingGroupWithResponse(c, project, group_id);
    if (!got) return std::unexpected(got.error());
    if (!got->JSON200) return std::unexpected(client.HTTPError(got->StatusCode(), got->Body));
    return std::optional<gen::AutoScalingGroup>(*got->JSON200);
  };
  auto judge = [deleting](const gen::AutoScalingGroup& g) {
    velmoraclient::PollVerdict v;
    if (deleting) {
      // A teardown looks only at whether the block is gone; an "error" status does not fail it.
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
    // Any other status, such as "creating", sets neither Done nor Failed, so it is only recorded
    // as the state.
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
