/*
 * Steps that plan, wait for, switch over and update a blue/green deployment. Both waits share one
 * polling loop and differ in the status they aim for and in their timeout. Whatever a wait read
 * last is copied into the model by syncBlueGreen, even when the wait ended in an error, and
 * writeBlueGreen then stores the model with no unknowns left. Create and update start a switchover
 * through the same helper, but only the update sets the switchover flag back to false when it
 * fails.
 */
#include "internal/resources/db/blue_green.h"

#include <memory>
#include <string>

#include "api/gen/database.api.gen.h"
#include "base/text.h"
#include "codegen/generated/resource_db_blue_green_deployment_api.h"
#include "internal/resources/common/derived_plan.h"
#include "internal/resources/common/major_version.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/prior_values.h"
#include "internal/resources/common/time_values.h"
#include "internal/resources/common/version_values.h"
#include "internal/resources/db/util.h"
#include "internal/resources/db/wait.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/replay.h"

namespace db {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

namespace {

// The switchover's wait ends on this status, and the sync and the update go by it to tell whether
// the switchover is done.
constexpr std::string_view kCompleted = "switchover-completed";

// The state of a deployment the platform holds: nothing left unknown.
void writeBlueGreen(blueGreenModel& model, tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  // Terraform rejects unknown values after an apply. The model is changed in place, so the caller
  // sees the nulls too.
  common::NullUnknowns(model);
  diags.Append(state.Set(model));
}

// Until the deployment's status is `done`.
blueGreenWaitResult waitBlueGreen(const base::Context& ctx, const common::clientAPI& client,
                                  const velmoraclient::WaitClock& clock, const std::string& projectId,
                                  const std::string& dbInstanceId, const std::string& id, std::chrono::seconds timeout,
                                  std::string_view done) {
  const auto reason = [](const gen::DBBlueGreenDeployment& r) {
    return r.StatusReason ? ": " + *r.StatusReason : std::string();
  };
  // The callbacks read the deployment, judge each answer (true ends the wait) and word the timeout
  // error. The fixed text is the error for a deployment that reads 404.
  return waitFor(
      ctx, client, clock, timeout, "the instance is gone",
      [&] { return client.database->GetBlueGreenDeploymentWithResponse(ctx, projectId, dbInstanceId, id); },
      [&](const gen::DBBlueGreenDeployment& r, blueGreenWaitResult& out) {
        const std::string& status = r.Status.value;
        // Checked first, so that the status waited for ends the wait without an error.
        if (status == done) return true;
        // Set apart from the error so that a caller can tell a deployment on its way out from one
        // that was abandoned or rolled back.
        out.gone = velmoraclient::IsGoneState(status);
        if (out.gone || status == "abandoned" || status == "rolled-back") {
          out.error = base::Error("the deployment is " + status + reason(r));
          return true;
        }
        // This ends the wait for "available" too, not just the switchover's own. The deployment
        // still exists, so gone stays false.
        if (status == "switchover-failed") {
          out.error = base::Error("the switchover failed, nothing moved" + reason(r));
          return true;
        }
        return false;
      },
      [&](const gen::DBBlueGreenDeployment& r) {
        return "the deployment is still " + r.Status.value + " after " + base::FormatDuration(timeout) + reason(r) +
               "; it goes on without Terraform — apply again to pick it up";
      });
}

blueGreenWaitResult switchBlueGreen(const common::frameTools& t, const base::Context& ctx, const std::string& project,
                                    const std::string& instance, const std::string& id,
                                    const types::Int64Value& timeout) {
  gen::DBBlueGreenSwitchoverRequest body;
  // The configured timeout is only passed on to the platform; the wait below is bounded by
  // kSwitchoverTimeout instead.
  body.TimeoutSeconds = common::OptionalInt64(timeout);
  auto answer = t.client.database->SwitchoverBlueGreenDeploymentWithResponse(ctx, project, instance, id, body);
  // Here and on a refusal `last` stays empty, which tells the callers that there is nothing to
  // sync and the model keeps its values.
  if (!answer) return {.last = std::nullopt, .error = answer.error()};
  // Only a 202 counts as accepted; any other status is returned as an error without waiting.
  if (!answer->JSON202) {
    return {.last = std::nullopt, .error = t.client.HTTPError(answer->StatusCode(), answer->Body)};
  }
  return waitBlueGreen(ctx, t.client, t.clock, project, instance, id, kSwitchoverTimeout, kCompleted);
}

}  // namespace

tf::schema::Schema blueGreenSchema(const base::Context& ctx) {
  tf::schema::Schema s = resource_db_blue_green_deployment::DbBlueGreenDeploymentResourceSchema(ctx);
  // The nested attributes are held through a pointer to const, so they are copied, changed and put
  // back as a new object.
  auto& nested = s.attributes.at("target").nested.attributes;
  tf::schema::Attributes target = *nested;
  auto& rules = target.at("engine_version").options.plan_modifiers;
  // First place matters: with "16" configured and 16.4 running, the plan must already read 16.4
  // when the later rules compare it with the state, or they would see a change and could ask for a
  // replacement.
  rules.insert(rules.begin(), common::majorMetByRunningVersion());
  nested = std::make_shared<const tf::schema::Attributes>(std::move(target));
  return s;
}

void syncBlueGreen(blueGreenModel& m, const gen::DBBlueGreenDeployment& d, tf::diag::Diagnostics& diags) {
  resource_db_blue_green_deployment::Sync(m, d, diags);
  // The target's engine version stays as configured while green runs a
  // version of its major; a held "" is what an answer without one holds.
  const types::StringValue& version = m.Target.EngineVersion;
  // The held version is left alone only when it is a known "" and the answer has none. Otherwise a
  // held "16" stays for an answer of 16.4, becomes 17.2 for 17.2, and becomes null when the answer
  // has no version.
  if (d.Target.EngineVersion || !(types::Known(version) && version.ValueString().empty())) {
    m.Target.EngineVersion = common::HeldOfSameMajor(version, d.Target.EngineVersion);
  }
  // Reads the status that Sync has just copied, so it has to come after it. This line only ever
  // turns the flag on.
  if (types::Known(m.Status) && m.Status.ValueString() == kCompleted) m.Switchover = types::BoolValue::Known(true);
}

blueGreenWaitResult waitBlueGreenAvailable(const base::Context& ctx, const common::clientAPI& client,
                                           const velmoraclient::WaitClock& clock, const std::string& projectId,
                                           const std::string& dbInstanceId, const std::string& id,
                                           std::chrono::seconds timeout) {
  return waitBlueGreen(ctx, client, clock, projectId, dbInstanceId, id, timeout, "available");
}

void planBlueGreen(const base::Context&, const resource::ModifyPlanRequest& req, resource::ModifyPlanResponse& resp) {
  // A null state is a create and a null plan a destroy; neither has a prior to compare with.
  if (req.state.Raw().IsNull() || req.plan.Raw().IsNull()) return;
  // A switchover makes the former blue the second instance.
  common::openDerivedWhenInputsChange(req, resp, {"switchover"}, {"green_instance_id"});
  // The plan is read from the response, not the request, so that it includes what the call above
  // opened.
  blueGreenModel plan, prior, config;
  resp.diagnostics.Append(resp.plan.Get(plan));
  resp.diagnostics.Append(req.state.Get(prior));
  resp.diagnostics.Append(req.config.Get(config));
  if (resp.diagnostics.HasError()) return;
  // Only inputs are compared, since computed values may be unknown merely because the framework
  // opened them. Unknown tags count as unchanged. A new input must be added here, or a change to
  // it alone would be taken for no change.
  const bool same = plan.ApplyImmediately == prior.ApplyImmediately &&
                    plan.BlueRetentionDays == prior.BlueRetentionDays && plan.DbInstanceId == prior.DbInstanceId &&
                    plan.ProjectId == prior.ProjectId &&
                    plan.SwitchoverLagThresholdBytes == prior.SwitchoverLagThresholdBytes &&
                    (plan.Tags.IsUnknown() || plan.Tags == prior.Tags) && plan.Target.Equal(prior.Target) &&
                    plan.Switchover == prior.Switchover &&
                    plan.SwitchoverTimeoutSeconds == prior.SwitchoverTimeoutSeconds;
  // With a real change the computed values stay unknown, to be settled by the apply.
  if (!same) return;
  common::UnknownsFromPriorUnlessConfigured(plan, prior, config);
  resp.diagnostics.Append(resp.plan.Set(plan));
}

void switchoverCreated(const common::frameTools& t, const base::Context& ctx, blueGreenModel& model,
                       tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  // Without a requested switchover the state is left as the create wrote it.
  if (!isTrue(model.Switchover)) return;
  blueGreenWaitResult switched = switchBlueGreen(t, ctx, model.ProjectId.ValueString(),
                                                model.DbInstanceId.ValueString(), model.Id.ValueString(),
                                                model.SwitchoverTimeoutSeconds);
  // A failed wait may still have read the deployment, for instance as "switchover-failed", and
  // that status belongs in the state.
  if (switched.last) syncBlueGreen(model, *switched.last, diags);
  // Written before the error is reported and whether or not there is one, so that the existing
  // deployment stays tracked.
  writeBlueGreen(model, state, diags);
  if (switched.error) diags.AddError("Blue/green switchover", switched.error->Text());
}

void updateBlueGreen(const common::frameTools& t, const base::Context& ctx, blueGreenModel& plan,
                     const blueGreenModel& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  // Both identify the existing deployment and are needed by the calls below, so they are taken
  // from the state rather than from the plan.
  plan.ProjectId = prior.ProjectId;
  plan.Id = prior.Id;
  const std::string project = velmoraclient::StringOrEmpty(plan.ProjectId);
  const std::string instance = velmoraclient::StringOrEmpty(plan.DbInstanceId);
  const std::string id = velmoraclient::StringOrEmpty(plan.Id);
  const bool wanted = isTrue(plan.Switchover);
  const bool had = isTrue(prior.Switchover);
  // Only the change from off to on starts a switchover; a flag that was already true does not
  // start a second one.
  if (wanted && !had) {
    blueGreenWaitResult switched = switchBlueGreen(t, ctx, project, instance, id, plan.SwitchoverTimeoutSeconds);
    if (switched.last) syncBlueGreen(plan, *switched.last, diags);
    if (switched.error) {
      // With false in the state, a configuration that still says true shows a difference at the
      // next plan, and the switchover is tried again.
      plan.Switchover = types::BoolValue::Known(false);
      // Runs after the sync, so values just read win and only what is still open falls back to the
      // prior state.
      common::UnknownsFromPrior(plan, prior);
      writeBlueGreen(plan, state, diags);
      diags.AddError("Blue/green switchover", switched.error->Text());
      return;
    }
  } else if (!wanted && had && prior.Status.ValueString() == kCompleted) {
    // Reached only if the prior status was completed; turning the flag off in any other status
    // goes to the plain read below. It returns without writing the state.
    diags.AddAttributeError(
        AttributePath().WithAttributeName("switchover"), "A completed switchover cannot be undone here",
        "roll back with `velmoractl db blue-green rollback` (the writes green took since are lost), then refresh");
    return;
  } else {
    // The read is best effort: if it fails, no error is raised and the values left open come from
    // the prior state.
    auto answer = t.client.database->GetBlueGreenDeploymentWithResponse(ctx, project, instance, id);
    if (answer && answer->JSON200) {
      const types::BoolValue planned = plan.Switchover;
      syncBlueGreen(plan, *answer->JSON200, diags);
      // The sync can rewrite the flag, for instance null to false, while Terraform expects the
      // applied value to match the plan. The planned value is therefore put back unless the
      // switchover has completed.
      if (answer->JSON200->Status.value != kCompleted) plan.Switchover = planned;
    }
  }
  // An error from the sync stops here, before the state is written.
  if (diags.HasError()) return;
  common::UnknownsFromPrior(plan, prior);
  writeBlueGreen(plan, state, diags);
}

std::string blueGreenKeyTarget(const blueGreenModel& m) {
  // The order is part of the create's key: changing it gives the same configuration another key,
  // and a repeated create would no longer be recognized as the same one. Unset members still hold
  // their place, as 0 for storage and as empty text for the rest.
  return velmoraclient::Fingerprint(
      {velmoraclient::Int64OrZero(m.Target.AllocatedStorage), velmoraclient::StringOrEmpty(m.Target.EngineVersion),
       velmoraclient::StringOrEmpty(m.Target.InstanceClass), velmoraclient::StringOrEmpty(m.Target.ParameterGroupName),
       velmoraclient::StringOrEmpty(m.Target.StorageClass)});
}

}  // namespace db
