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

void updateInstance(const common::frameTools& t, const base::Context& ctx, instanceModel& plan,
                    const instanceModel& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  plan.ProjectId = prior.ProjectId;
  plan.Id = prior.Id;
  instanceUpdate update = buildInstanceUpdate(ctx, plan, prior, diags);
  if (diags.HasError()) return;
  if (!update.changed) {
    instanceModel model = plan;
    model.EngineVersionActual = prior.EngineVersionActual;
    common::UnknownsFromPrior(model, prior);
    diags.Append(state.Set(model));
    return;
  }
  const bool immediately = isTrue(plan.ApplyImmediately);
  if (immediately) update.body.ApplyImmediately = true;
  const std::string project = velmoraclient::StringOrEmpty(plan.ProjectId);
  const std::string id = velmoraclient::StringOrEmpty(plan.Id);
  auto answer = t.client.database->ModifyDBInstanceWithResponse(ctx, project, id, update.body);
  const auto* got = common::Record(t.client, answer, &gen::ModifyDBInstanceResponse::JSON202, "Modify db instance",
                                   diags);
  if (!got) return;
  gen::DBInstance record = *got;
  instanceModel model = plan;
  if (immediately && hasPending(record)) {
    instanceWaitResult waited =
        resource_db_instance::WaitSettled(ctx, t.client, t.clock, project, id, kInstanceTimeout);
    if (waited.last) record = *waited.last;
    if (waited.error) {
      resource_db_instance::Sync(model, record, diags);
      common::UnknownsFromPrior(model, prior);
      common::NullUnknowns(model);
      diags.Append(state.Set(model));
      diags.AddError("Modify db instance", waited.error->Text());
      return;
    }
  }
  resource_db_instance::Sync(model, record, diags);
  if (hasPending(record)) {
    resource_db_instance::KeepPlanned(model, plan, update.body);
  } else if (update.major_change) {
    model.EngineVersion = plan.EngineVersion;
  }
  if (diags.HasError()) return;
  diags.Append(state.Set(model));
}

}  // namespace db
