/*
 * Carries an auto scaling group and the load balancer it may own between the Terraform model and
 * the platform's API. Generated functions map the plain attributes; the code here adds the load
 * balancer block, whose meaning depends on plan, prior state and answer together. Create and
 * update build a request, send it, wait for the load balancer to settle if the request mentioned
 * one, and then write the last answer into state through syncGroup. Planning runs before them and
 * clears a removed block, which the update relies on to request a teardown. Delete returns only
 * after the group reads 404, or with an error.
 */
#include "internal/resources/asg/group.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "codegen/generated/resource_asg_auto_scaling_group_api.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/certificate_id.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/derived_plan.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/waited_delete.h"
#include "internal/velmoraclient/poll.h"

namespace asg {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_asg_auto_scaling_group::ListenerValue;
using types::Known;

namespace {

// With one sleep before each read, 15 minutes at 5 seconds allow at most 180 reads. The timeout is
// also spelled out as "15m0s" in drainGroup's error text, so the two change together.
constexpr auto kDrainInterval = std::chrono::seconds(5);
constexpr auto kDrainTimeout = std::chrono::minutes(15);

// `object` with every unknown attribute (and member of a known nested
// object) made null.
types::ObjectValue NullUnknownAttributes(const types::ObjectValue& object) {
  types::AttrValues attrs;
  for (const auto& [name, value] : object.Attributes()) {
    if (value.IsUnknown()) {
      // An unknown becomes a null of its own type, so the rebuilt object still fits the attribute
      // types it is given below. Only nested objects are entered; a known list is copied whole.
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

// Gives nullopt for a null or unknown block, so that the request says nothing about a load
// balancer.
std::optional<gen::AutoScalingGroupLoadBalancerSpec> lbSpecFromPlan(const LoadBalancerValue& block,
                                                                    tf::diag::Diagnostics& diags) {
  if (!Known(block)) return std::nullopt;
  // An explicit false is sent alone, without the block's other attributes. A null or unknown
  // `create` does not count as false and goes on to the full body.
  if (Known(block.Create) && !block.Create.ValueBool()) return gen::AutoScalingGroupLoadBalancerSpec{.Create = false};
  gen::AutoScalingGroupLoadBalancerSpec request = resource_asg_auto_scaling_group::LoadBalancerBody(block, diags);
  // The list of certificates, when it is sent, stands for the deprecated
  // single one.
  if (request.Listener && request.Listener->CertificateIds) request.Listener->CertificateId.reset();
  return request;
}

// Writes the reported load balancer into the model while keeping what only the configuration
// knows: the value of `create` and the way certificates were written.
void syncOwnedLB(AsgAutoScalingGroupModel& model, const std::optional<gen::AutoScalingGroupLoadBalancer>& reported,
                 tf::diag::Diagnostics& diags) {
  // This is a reference into the model, so model.LoadBalancer may be assigned only after the last
  // use of `held`.
  const LoadBalancerValue& held = model.LoadBalancer;
  if (!reported) {
    // A block with `create = false` describes a group without a load balancer, so it stays and
    // state matches the configuration. Its unknowns become null because state written after an
    // apply may not hold any. Any other block is dropped, as nothing exists for it.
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

  // The list wins over the deprecated single id, and an empty list counts as missing: an answer
  // with [] and "c-1" yields {"c-1"}. When neither names a certificate, the attribute becomes
  // null, not an empty list.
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
    // On an import, or with no certificate list in the block, `configured` stays empty and there
    // are no written references to preserve.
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
  // The listener is rebuilt from a copy of its attributes with only the certificate list replaced;
  // a null listener stays as read.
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

// Polls the group until its load balancer is active or, when `deleting`, until the group reports
// none. On success the caller gets the group as last read, which is newer than the answer it
// started from.
base::Result<gen::AutoScalingGroup> waitOwnedLB(const base::Context& ctx, const common::clientAPI& client,
                                                const velmoraclient::WaitClock& clock, std::string_view project,
                                                std::string_view group_id, bool deleting) {
  velmoraclient::PollOptions options = velmoraclient::waits::kAutoScalingGroupFrontDoor;
  options.ID = std::string(group_id);
  auto fetch = [&](const base::Context& c) -> base::Result<std::optional<gen::AutoScalingGroup>> {
    auto got = client.autoscaling->GetAutoScalingGroupWithResponse(c, project, group_id);
    if (!got) return std::unexpected(got.error());
    // Any answer without a 200 record becomes an error here, a 404 included: the group itself must
    // exist throughout this wait, even during a teardown.
    if (!got->JSON200) return std::unexpected(client.HTTPError(got->StatusCode(), got->Body));
    return std::optional<gen::AutoScalingGroup>(*got->JSON200);
  };
  auto judge = [deleting](const gen::AutoScalingGroup& g) {
    velmoraclient::PollVerdict v;
    // On a teardown only the absence of the load balancer matters, so an "error" status on the way
    // does not fail the wait.
    if (deleting) {
      v.Done = !g.LoadBalancer.has_value();
      v.State = "deleting";
      return v;
    }
    // When one was requested, absence fails at once instead of waiting for the timeout. Below, a
    // status other than "active" or "error" sets neither outcome and polling goes on.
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

// Takes the plan first and the prior state second. A block in the plan is sent even if unchanged;
// a block found only in the state is turned into `create = false`, which tears the load balancer
// down.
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

// The model must still hold the planned or prior block, since syncOwnedLB takes `create` and the
// certificate references from it.
void syncGroup(AsgAutoScalingGroupModel& m, const gen::AutoScalingGroup& g, tf::diag::Diagnostics& diags) {
  resource_asg_auto_scaling_group::Sync(m, g, diags);
  syncOwnedLB(m, g.LoadBalancer, diags);
}

base::Status drainGroup(const base::Context& ctx, const common::clientAPI& client,
                        const velmoraclient::WaitClock& clock,
                        std::string_view project, std::string_view group_id) {
  const auto deadline = clock.Now() + kDrainTimeout;
  while (true) {
    if (clock.Now() >= deadline) {
      return std::unexpected(base::Error("the group is still draining after 15m0s; it will finish on its own — run "
                                         "destroy again to confirm"));
    }
    // Sleeping comes first, so the first read happens 5 seconds after the delete was accepted. A
    // sleep that fails, as on a cancelled context, ends the wait with its error.
    if (auto slept = clock.SleepFor(ctx, kDrainInterval); !slept) return slept;
    auto got = client.autoscaling->GetAutoScalingGroupWithResponse(ctx, project, group_id);
    if (!got) return std::unexpected(got.error());
    // Only 404 ends the wait successfully. Any other status, such as 200 or 500, leads to another
    // round until the deadline, whereas a call that got no response fails at once.
    if (got->StatusCode() == 404) return {};
  }
}

base::Result<gen::DeleteAutoScalingGroupResponse> deleteGroup(const common::frameTools& t, const base::Context& ctx,
                                                              const AsgAutoScalingGroupModel& m) {
  const std::string project = m.ProjectId.ValueString(), id = m.Id.ValueString();
  return common::WaitedDelete(t.client.autoscaling->DeleteAutoScalingGroupWithResponse(ctx, project, id),
                              common::Accepted, [&] { return drainGroup(ctx, t.client, t.clock, project, id); });
}

void planGroup(const base::Context&, const resource::ModifyPlanRequest& req, resource::ModifyPlanResponse& resp) {
  // A null plan means the resource is being destroyed, so there is nothing to adjust.
  if (req.plan.IsNull()) return;
  // The platform derives the zones from the subnets whenever they change.
  common::openDerivedWhenInputsChange(req, resp, {"subnet_ids"}, {"availability_zones"});
  LoadBalancerValue configured, planned;
  const auto path = tf::tftypes::AttributePath().WithAttributeName("load_balancer");
  resp.diagnostics.Append(req.config.GetAttribute(path, configured));
  resp.diagnostics.Append(resp.plan.GetAttribute(path, planned));
  // Only a block absent from the configuration but present in the plan needs clearing. Left in
  // place, buildGroupUpdate would see a known block and send it again instead of `create = false`.
  // A block whose configured value is merely unknown is left alone.
  if (resp.diagnostics.HasError() || !configured.IsNull() || planned.IsNull()) return;
  resp.diagnostics.Append(resp.plan.SetAttribute(path, LoadBalancerValue()));
}

void createGroup(const common::frameTools& t, const base::Context& ctx, AsgAutoScalingGroupModel& model,
                 tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  gen::AutoScalingGroupCreateRequest body = resource_asg_auto_scaling_group::CreateBody(model, diags);
  body.LoadBalancer = lbSpecFromPlan(model.LoadBalancer, diags);
  // A new group has no load balancer to tear down, so this is refused before any request is sent.
  if (body.LoadBalancer && body.LoadBalancer->Create && !*body.LoadBalancer->Create) {
    diags.AddAttributeError(tf::tftypes::AttributePath().WithAttributeName("load_balancer"),
                                       "Invalid block",
                                       "create = false only makes sense on an existing group; remove the block "
                                       "instead");
  }
  if (diags.HasError()) return;
  const std::string project = model.ProjectId.ValueString();
  // The create's answer, which the state keeps when the front door's wait
  // fails, and whether the read-back found the group deleting (a gone
  // state) rather than not found.
  std::optional<gen::AutoScalingGroup> made;
  bool deleting = false;
  common::CreatedObject<gen::AutoScalingGroup> got = common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_asg_auto_scaling_group create",
       .key = resource_asg_auto_scaling_group::CreateKey(model),
       .noun = "auto scaling group",
       .status = 201,
       .gone = "auto scaling group {id} is gone: it reads 404 (not found) after its create",
       .settle_failed = ""},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.autoscaling->CreateAutoScalingGroupWithResponse(ctx, project, body, {editor});
      },
      &gen::CreateAutoScalingGroupResponse::JSON201,
      [&](const gen::AutoScalingGroup& answer) {
        made = answer;
        deleting = false;
        auto read = t.client.autoscaling->GetAutoScalingGroupWithResponse(ctx, project, answer.Id);
        return common::LiveRecord(t.client, std::move(read), [&](const gen::AutoScalingGroup& now) {
          // The read-back rejects a group in a gone state and notes the reason, so that the error
          // below can tell deleting from 404.
          deleting = common::InGoneState(now);
          return !deleting;
        });
      });
  // `deleting` is set only after `made` was filled in the same callback, so `made` holds a value
  // here.
  if (got.gone && deleting) {
    got.error = "auto scaling group " + made->Id + " is gone: it reads deleting after its create";
  }
  // The wait always runs in the creating direction, because `create = false` was refused above.
  // Its result replaces the create's answer, so state records the load balancer once active.
  if (got.object && got.error.empty() && body.LoadBalancer) {
    auto waited = waitOwnedLB(ctx, t.client, t.clock, made->ProjectId, made->Id, false);
    if (!waited) {
      // The group exists: it goes into state as its create answered it,
      // with the wait's error, so that the next apply replaces it.
      got.object = made;
      got.error = waited.error().Text();
      common::WriteCreated(ctx, state, diags, "Create auto scaling group front door", model, got, syncGroup);
      return;
    }
    got.object = std::move(*waited);
  }
  common::WriteCreated(ctx, state, diags, "Create auto scaling group", model, got, syncGroup);
}

void updateGroup(const common::frameTools& t, const base::Context& ctx, AsgAutoScalingGroupModel plan,
                 const AsgAutoScalingGroupModel& prior, tf::tfsdk::State& state,
                 tf::diag::Diagnostics& diags) {
  // The identifiers come from the prior state: an update keeps the same group, and the plan's own
  // values are not relied on.
  plan.ProjectId = prior.ProjectId;
  plan.Id = prior.Id;
  gen::AutoScalingGroupUpdateRequest body = buildGroupUpdate(plan, prior, diags);
  if (diags.HasError()) return;
  const std::string project = prior.ProjectId.ValueString();
  auto answer = t.client.autoscaling->UpdateAutoScalingGroupWithResponse(ctx, project, prior.Id.ValueString(), body);
  // Without a record the function returns before touching state, so the prior values remain.
  const auto* got = common::Record(t.client, answer, "Update auto scaling group", diags);
  if (!got) return;
  gen::AutoScalingGroup group = *got;
  if (body.LoadBalancer) {
    // The direction of the wait follows the request. A kept `create = false` on a group that has
    // no load balancer finishes on the first successful read.
    const bool teardown = body.LoadBalancer->Create && !*body.LoadBalancer->Create;
    auto settled = waitOwnedLB(ctx, t.client, t.clock, group.ProjectId, group.Id, teardown);
    if (!settled) {
      // The platform has already accepted the update, so its answer goes into state even though
      // the wait failed. Unknowns left in the plan are made null first, and the error is added
      // beside the saved state.
      syncGroup(plan, group, diags);
      common::NullUnknowns(plan);
      diags.Append(state.Set(plan));
      diags.AddError("Update auto scaling group front door", settled.error().Text());
      return;
    }
    group = std::move(*settled);
  }
  syncGroup(plan, group, diags);
  if (diags.HasError()) return;
  diags.Append(state.Set(plan));
}

}  // namespace asg
