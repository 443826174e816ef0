// velmora_db_instance: Update.
#include <string>

#include "api/gen/database.api.gen.h"
#include "codegen/generated/resource_db_instance_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/prior_values.h"
#include "internal/resources/db/instance.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/idempotency.h"

namespace db {
namespace {

// The planned values a modify leaves pending, over `model`: the sizing and
// the engine version always, the others while the body sends them.
void keepPendingPlanned(instanceModel& model, const instanceModel& plan, const gen::DBInstanceUpdateRequest& body) {
  // While a change is pending the record still shows the old values. Terraform rejects an apply
  // whose state differs from a known planned value, so the planned ones go back over the copied
  // ones.
  model.InstanceClass = plan.InstanceClass;
  model.EngineVersion = plan.EngineVersion;
  model.MultiAz = plan.MultiAz;
  model.AllocatedStorage = plan.AllocatedStorage;
  model.MaxAllocatedStorage = plan.MaxAllocatedStorage;
  // From here on a field that was not sent keeps what the record said, as no change to it can be
  // pending.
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

void updateInstance(const common::frameTools& t, const base::Context& ctx, instanceModel& plan,
                    const instanceModel& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  // Both come from the prior state, so the request goes to the instance that is already tracked,
  // whatever the plan holds for them.
  plan.ProjectId = prior.ProjectId;
  plan.Id = prior.Id;
  instanceUpdate update = buildInstanceUpdate(ctx, plan, prior, diags);
  if (diags.HasError()) return;
  // A change of major alone ends here as well: with 17 planned over a running 16.4 nothing is
  // sent, and the state holds 17 as the engine version beside 16.4 as the actual one.
  if (!update.changed) {
    instanceModel model = plan;
    model.EngineVersionActual = prior.EngineVersionActual;
    common::UnknownsFromPrior(model, prior);
    diags.Append(state.Set(model));
    return;
  }
  const bool immediately = isTrue(plan.ApplyImmediately);
  // Added only once there is something to send, so asking for immediate changes does not by itself
  // cause a request.
  if (immediately) update.body.ApplyImmediately = true;
  const std::string project = velmoraclient::StringOrEmpty(plan.ProjectId);
  const std::string id = velmoraclient::StringOrEmpty(plan.Id);
  auto answer = t.client.database->ModifyDBInstanceWithResponse(ctx, project, id, update.body);
  const auto* got = common::Record(t.client, answer, &gen::ModifyDBInstanceResponse::JSON202, "Modify db instance",
                                   diags);
  if (!got) return;
  gen::DBInstance record = *got;
  instanceModel model = plan;
  // Without the immediate flag pending values may stay pending, so there is nothing to wait for.
  if (immediately && hasPending(record)) {
    instanceWaitResult waited = waitInstanceSettled(ctx, t.client, t.clock, project, id, kInstanceTimeout);
    if (waited.last) record = *waited.last;
    if (waited.error) {
      // After a failed wait the state takes what the record shows and not the planned values, so
      // the next plan can find the remaining difference and send it again.
      syncInstance(model, record, diags);
      common::UnknownsFromPrior(model, prior);
      common::NullUnknowns(model);
      diags.Append(state.Set(model));
      diags.AddError("Modify db instance", waited.error->Text());
      return;
    }
  }
  syncInstance(model, record, diags);
  if (hasPending(record)) {
    keepPendingPlanned(model, plan, update.body);
  } else if (update.major_change) {
    // The copy has just replaced a planned 17 with the running 16.4. The planned value is put
    // back, since Terraform requires the state to match it.
    model.EngineVersion = plan.EngineVersion;
  }
  if (diags.HasError()) return;
  diags.Append(state.Set(model));
}

}  // namespace db
