/*
 * Plans, updates, deletes and waits out database instances, on top of the generated model and its
 * Sync and UpdateBody. buildInstanceUpdate decides what differs between plan and state;
 * modifyInstancePlan uses it to predict whether a modify will run and updateInstance to run it, so
 * the two agree. Records from the platform reach the model through syncInstance, after which
 * values still pending are put back as planned. The three public waits share one polling routine
 * and differ in the condition that ends them.
 */
#include "internal/resources/db/instance.h"

#include <string>

#include "base/error.h"
#include "base/text.h"
#include "codegen/generated/resource_db_instance_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/prior_values.h"
#include "internal/resources/common/version_values.h"
#include "internal/resources/common/waited_delete.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/replay.h"

namespace db {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

void modifyInstancePlan(const base::Context& ctx, const resource::ModifyPlanRequest& req,
                        resource::ModifyPlanResponse& resp) {
  // A null state means a create and a null plan a destroy; neither has two sides to compare.
  if (req.state.Raw().IsNull() || req.plan.Raw().IsNull()) return;
  instanceModel plan, prior;
  resp.diagnostics.Append(req.plan.Get(plan));
  resp.diagnostics.Append(req.state.Get(prior));
  if (resp.diagnostics.HasError()) return;

  if (types::Known(plan.EngineVersion) && types::Known(prior.EngineVersion) &&
      plan.EngineVersion.ValueString() != prior.EngineVersion.ValueString()) {
    const std::string& p = plan.EngineVersion.ValueString();
    // With 16.3 in the state and 16.4 running, a planned 16 is already met: the state's 16.3 is
    // planned again, so no version change is left for buildInstanceUpdate to find. A planned 16.6
    // or 17 goes to the other branch.
    if (p.find('.') == std::string::npos && types::Known(prior.EngineVersionActual) &&
        p == majorOf(prior.EngineVersionActual.ValueString())) {
      plan.EngineVersion = prior.EngineVersion;
    } else {
      plan.EngineVersionActual = types::StringValue::Unknown();
    }
  }

  // The update body has no field for these two: a change would be planned
  // in place and never sent.
  if (types::Known(plan.MasterUserPassword) && types::Known(prior.MasterUserPassword) &&
      plan.MasterUserPassword.ValueString() != prior.MasterUserPassword.ValueString()) {
    resp.diagnostics.AddAttributeError(
        AttributePath().WithAttributeName("master_user_password"), "Master password is set at create only",
        "an existing instance's master password cannot be changed by this resource; rotate it with the "
        "instance's rotate-master-credential action, or replace the instance");
  } else if (types::Known(plan.MasterUserPassword) && prior.MasterUserPassword.IsNull()) {
    // Only a warning, so planning goes on: there is no earlier password in the state to compare
    // with, and the configured one simply enters the state.
    resp.diagnostics.AddAttributeWarning(
        AttributePath().WithAttributeName("master_user_password"), "Master password not sent",
        "the instance's master password was not set by this configuration (an import, or a generated "
        "password); the configured one is kept in state but not sent to the instance");
  }
  // A null on either side is not a change, so an instance whose state lacks the value can still be
  // planned.
  if (!plan.PubliclyAccessible.IsUnknown() && !plan.PubliclyAccessible.IsNull() &&
      !prior.PubliclyAccessible.IsNull() && plan.PubliclyAccessible.ValueBool() != prior.PubliclyAccessible.ValueBool()) {
    resp.diagnostics.AddAttributeError(
        AttributePath().WithAttributeName("publicly_accessible"), "publicly_accessible is set at create only",
        std::string("the instance was created with publicly_accessible = ") +
            (prior.PubliclyAccessible.ValueBool() ? "true" : "false") +
            "; it cannot be changed on an existing instance");
  }
  // Checked after both rules, so a plan that breaks the two of them reports both errors at once.
  if (resp.diagnostics.HasError()) return;

  // A modify changes the status (and may move the standby): they are not
  // known before it ran.
  // Without one, Update sends nothing and keeps what the state holds, so
  // the values the framework left open are the prior ones.
  tf::diag::Diagnostics scratch;
  // The scratch diagnostics are dropped: the major-version warning is added when updateInstance
  // builds the same update at apply.
  if (buildInstanceUpdate(ctx, plan, prior, scratch).changed) {
    plan.Status = types::StringValue::Unknown();
    plan.SecondaryAvailabilityZone = types::StringValue::Unknown();
  } else {
    instanceModel config;
    resp.diagnostics.Append(req.config.Get(config));
    if (resp.diagnostics.HasError()) return;
    // Remembers whether the version step left engine_version_actual unknown. For a move from 16 to
    // 17 alone nothing is sent and the running version stays, so the prior value is planned again,
    // matching what updateInstance stores.
    const types::StringValue actual = plan.EngineVersionActual;
    common::UnknownsFromPriorUnlessConfigured(plan, prior, config);
    if (actual.IsUnknown()) plan.EngineVersionActual = prior.EngineVersionActual;
  }
  resp.diagnostics.Append(resp.plan.Set(plan));
}

void syncInstance(instanceModel& m, const gen::DBInstance& record, tf::diag::Diagnostics& diags) {
  // Taken before Sync, which writes the record into the model. With 16 configured and 16.4
  // running, the model keeps 16 and the next plan shows no difference.
  const tf::types::StringValue held = m.EngineVersion;
  resource_db_instance::Sync(m, record, diags);
  m.EngineVersion = common::HeldMetByAnswer(held, record.EngineVersion);
}

instanceUpdate buildInstanceUpdate(const base::Context& ctx, const instanceModel& plan, const instanceModel& prior,
                                   tf::diag::Diagnostics& diags) {
  // The scalars a plan changes are the description's (an unknown planned
  // value is the platform's to decide); the engine version, the lists,
  // compared in order, and the tags are compared here.
  instanceUpdate u{.body = resource_db_instance::UpdateBody(plan, prior, diags)};
  gen::DBInstanceUpdateRequest& b = u.body;
  // A body equal to a default one carries no scalar change. The steps below only ever turn
  // `changed` on.
  u.changed = !(b == gen::DBInstanceUpdateRequest{});

  // The engine version: a minor of the running major is sent; another major
  // is a blue/green deployment's job.
  const std::string p = velmoraclient::StringOrEmpty(plan.EngineVersion);
  const std::string s = velmoraclient::StringOrEmpty(prior.EngineVersion);
  const std::string a = velmoraclient::StringOrEmpty(prior.EngineVersionActual);
  if (!plan.EngineVersion.IsUnknown() && p != s) {
    if (majorOf(p) == majorOf(a)) {
      // With 16.4 running, a planned 16.6 is sent. A planned 16 has no minor to ask for and a
      // planned 16.4 already runs, so neither is sent, though both may differ from the state's
      // text.
      if (p.find('.') != std::string::npos && p != a) {
        b.EngineVersion = p;
        u.changed = true;
      }
    } else {
      // `changed` is left alone, so a major change by itself causes no modify, while other changes
      // planned with it are still sent without the version.
      u.major_change = true;
      diags.AddAttributeWarning(
          tf::tftypes::AttributePath().WithAttributeName("engine_version"),
          "A major version change needs a blue/green deployment",
          "the instance runs " + a + "; " + p +
              " is not applied by this resource — add a velmora_db_blue_green_deployment with "
              "target.engine_version = " +
              base::Quote(majorOf(p)) + " and switchover = true (engine_version_actual shows what runs)");
    }
  }

  // A planned null counts as a change when the state has a list. If no list comes out of the
  // conversion, an explicit empty one goes into the body, so the field is present and not left
  // out.
  if (!plan.VpcSecurityGroupIds.IsUnknown() && !(plan.VpcSecurityGroupIds == prior.VpcSecurityGroupIds)) {
    u.changed = true;
    b.VpcSecurityGroupIds = listStrings(ctx, plan.VpcSecurityGroupIds, diags).value_or(gen::List<std::string>::Empty());
  }
  if (knownList(plan.Extensions) && !(plan.Extensions == prior.Extensions)) {
    u.changed = true;
    b.Extensions = listStrings(ctx, plan.Extensions, diags).value_or(gen::List<std::string>::Empty());
  }
  if (!plan.Tags.IsUnknown() && !(plan.Tags == prior.Tags)) {
    u.changed = true;
    // The whole planned map is sent, not only the tags that differ.
    b.Tags = mapStrings(ctx, plan.Tags, diags).value_or(gen::Tags::Empty());
  }
  return u;
}

bool hasPending(const gen::DBInstance& r) {
  // The type is tested before AsObject is called. A value that is not an object and an empty
  // object both mean nothing is pending.
  return r.PendingModifiedValues.IsObject() && !r.PendingModifiedValues.AsObject().empty();
}

namespace {

// What ends a wait well: kAvailable takes "available" even with changes pending; kSettled also
// takes "storage-full" but wants nothing pending; kGone has no good status and ends when the
// instance can no longer be read.
enum class instanceUntil { kAvailable, kSettled, kGone };

// The instance's reason between `open` and `close`; "" when it has none.
std::string reasonOf(const gen::DBInstance& r, const char* open, const char* close) {
  return r.StatusReason && !r.StatusReason->empty() ? open + *r.StatusReason + close : std::string();
}

instanceWaitResult waitInstance(const base::Context& ctx, const common::clientAPI& client,
                                const velmoraclient::WaitClock& clock, const std::string& projectId,
                                const std::string& id, std::chrono::seconds timeout, instanceUntil until) {
  // waitFor gets three callbacks: one reads the instance, one judges each record and returns true
  // to stop, and one words the timeout. They capture by reference, so they are valid only while
  // this call runs.
  return waitFor(
      ctx, client, clock, timeout, "the instance is gone",
      [&] { return client.database->GetDBInstanceWithResponse(ctx, projectId, id); },
      [&](const gen::DBInstance& r, instanceWaitResult& out) {
        const std::string& status = r.Status.value;
        // Skipped when waiting for the instance to go, where a deleting status is progress and not
        // an error.
        if (until != instanceUntil::kGone) {
          const bool done = status == "available" || (until == instanceUntil::kSettled && status == "storage-full");
          if (done && (until == instanceUntil::kAvailable || !hasPending(r))) return true;
          if (velmoraclient::IsGoneState(status)) {
            out.gone = true;
            out.error = base::Error("the instance is " + status);
            return true;
          }
        }
        // Ends all three waits, the delete's too, so a failed instance is reported without waiting
        // for the timeout.
        if (status == "failed") {
          out.error = base::Error("the instance failed" + reasonOf(r, ": ", ""));
          return true;
        }
        return false;
      },
      [&](const gen::DBInstance& r) {
        return "the instance is still " + r.Status.value + " after " + base::FormatDuration(timeout) +
               reasonOf(r, " (", ")") + "; it goes on without Terraform — apply again to pick it up";
      });
}

// The planned values a modify leaves pending, over `model`: the sizing and
// the engine version always, the others while the body sends them.
void keepPendingPlanned(instanceModel& model, const instanceModel& plan, const gen::DBInstanceUpdateRequest& body) {
  // Runs after syncInstance, whose record may still show the old values. Terraform rejects a state
  // that contradicts known planned values, so these are restored from the plan.
  model.InstanceClass = plan.InstanceClass;
  model.EngineVersion = plan.EngineVersion;
  model.MultiAz = plan.MultiAz;
  model.AllocatedStorage = plan.AllocatedStorage;
  model.MaxAllocatedStorage = plan.MaxAllocatedStorage;
  // From here on a field the body leaves out was not part of this modify, so the value synced from
  // the record stands.
  if (body.DbParameterGroupName) model.DbParameterGroupName = plan.DbParameterGroupName;
  if (body.VpcSecurityGroupIds) model.VpcSecurityGroupIds = plan.VpcSecurityGroupIds;
  if (body.Extensions) model.Extensions = plan.Extensions;
  if (body.BackupRetentionPeriod) model.BackupRetentionPeriod = plan.BackupRetentionPeriod;
  if (body.PreferredBackupWindow) model.PreferredBackupWindow = plan.PreferredBackupWindow;
  if (body.PreferredMaintenanceWindow) model.PreferredMaintenanceWindow = plan.PreferredMaintenanceWindow;
  if (body.AutoMinorVersionUpgrade) model.AutoMinorVersionUpgrade = plan.AutoMinorVersionUpgrade;
  if (body.DeletionProtection) model.DeletionProtection = plan.DeletionProtection;
  if (body.Tags) model.Tags = plan.Tags;
}

}  // namespace

instanceWaitResult waitInstanceAvailable(const base::Context& ctx, const common::clientAPI& client,
                                         const velmoraclient::WaitClock& clock, const std::string& projectId,
                                         const std::string& id, std::chrono::seconds timeout) {
  return waitInstance(ctx, client, clock, projectId, id, timeout, instanceUntil::kAvailable);
}

instanceWaitResult waitInstanceSettled(const base::Context& ctx, const common::clientAPI& client,
                                       const velmoraclient::WaitClock& clock, const std::string& projectId,
                                       const std::string& id, std::chrono::seconds timeout) {
  return waitInstance(ctx, client, clock, projectId, id, timeout, instanceUntil::kSettled);
}

instanceWaitResult waitInstanceGone(const base::Context& ctx, const common::clientAPI& client,
                                    const velmoraclient::WaitClock& clock, const std::string& projectId,
                                    const std::string& id, std::chrono::seconds timeout) {
  return waitInstance(ctx, client, clock, projectId, id, timeout, instanceUntil::kGone);
}

base::Result<gen::DeleteDBInstanceResponse> deleteInstance(const common::frameTools& t, const base::Context& ctx,
                                                           const instanceModel& model) {
  gen::DeleteDBInstanceParams params;
  // Skipping wins: with both set, the snapshot name is not sent. With neither, both parameters
  // stay unset.
  if (isTrue(model.SkipFinalSnapshot)) {
    params.SkipFinalSnapshot = true;
  } else if (tf::types::Known(model.FinalSnapshotIdentifier)) {
    params.FinalSnapshotName = model.FinalSnapshotIdentifier.ValueString();
  }
  const std::string project = model.ProjectId.ValueString(), id = model.Id.ValueString();
  return common::WaitedDelete(t.client.database->DeleteDBInstanceWithResponse(ctx, project, id, &params),
                              common::Accepted, [&] {
                                // `gone` is looked at first because that ending can carry an error
                                // text as well. A timeout or a failed instance is returned as the
                                // delete's error.
                                const auto waited = waitInstanceGone(ctx, t.client, t.clock, project, id, kDeleteTimeout);
                                // The 404 this wait ends with is what the delete waits for.
                                if (waited.gone || !waited.error) return base::Status();
                                return base::Status(std::unexpected(*waited.error));
                              });
}

void updateInstance(const common::frameTools& t, const base::Context& ctx, instanceModel& plan,
                    const instanceModel& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  // The modify must address the existing instance, so the ids come from the state whatever the
  // plan holds for them.
  plan.ProjectId = prior.ProjectId;
  plan.Id = prior.Id;
  instanceUpdate update = buildInstanceUpdate(ctx, plan, prior, diags);
  if (diags.HasError()) return;
  // The state is still written, since planned values that no call sends, such as a password kept
  // with a warning, have to be stored.
  if (!update.changed) {
    instanceModel model = plan;
    model.EngineVersionActual = prior.EngineVersionActual;
    common::UnknownsFromPrior(model, prior);
    diags.Append(state.Set(model));
    return;
  }
  const bool immediately = isTrue(plan.ApplyImmediately);
  // Set after the test for changes, so this assignment does not by itself cause a modify.
  if (immediately) update.body.ApplyImmediately = true;
  const std::string project = velmoraclient::StringOrEmpty(plan.ProjectId);
  const std::string id = velmoraclient::StringOrEmpty(plan.Id);
  auto answer = t.client.database->ModifyDBInstanceWithResponse(ctx, project, id, update.body);
  const auto* got = common::Record(t.client, answer, &gen::ModifyDBInstanceResponse::JSON202, "Modify db instance",
                                   diags);
  if (!got) return;
  // A copy, because `got` points to the answer's record and the wait below may replace this one
  // with a later reading.
  gen::DBInstance record = *got;
  instanceModel model = plan;
  // Without apply_immediately pending values are not waited for; they are handled after the sync
  // below.
  if (immediately && hasPending(record)) {
    instanceWaitResult waited = waitInstanceSettled(ctx, t.client, t.clock, project, id, kInstanceTimeout);
    if (waited.last) record = *waited.last;
    if (waited.error) {
      // The modify was accepted, so the last reading is saved before the error is reported. Open
      // values are filled from the prior state first and only the rest become null, as Terraform
      // allows no unknowns in a stored state.
      syncInstance(model, record, diags);
      common::UnknownsFromPrior(model, prior);
      common::NullUnknowns(model);
      diags.Append(state.Set(model));
      diags.AddError("Modify db instance", waited.error->Text());
      return;
    }
  }
  syncInstance(model, record, diags);
  // For a larger instance class planned without apply_immediately, the record can still show the
  // old class with the new one pending; the state then takes the planned class.
  if (hasPending(record)) {
    keepPendingPlanned(model, plan, update.body);
  } else if (update.major_change) {
    // With 17 planned and 16.4 running, the sync brings in the running version; the planned 17 is
    // put back to match the plan. The pending branch already does this.
    model.EngineVersion = plan.EngineVersion;
  }
  if (diags.HasError()) return;
  diags.Append(state.Set(model));
}

std::optional<common::deleteRefusal> refusedInstanceDelete(const instanceModel& model, int status) {
  // Only a 409 with protection known to be on in the model gets the hint; any other refusal
  // returns nothing. The hint starts with a dash because it continues the platform's own error
  // text.
  if (status != 409 || !tf::types::Known(model.DeletionProtection) || !model.DeletionProtection.ValueBool()) {
    return std::nullopt;
  }
  return common::deleteRefusal{
      "Delete db instance", "", true, " — the instance has deletion_protection on; set it to false and apply first"};
}

}  // namespace db
