// velmora_db_instance: Update.
#include <memory>
#include <string>
#include <utility>

#include "api/gen/database.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/prior_values.h"
#include "internal/resources/db/instance.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace db {

namespace resource = tf::resource;
namespace types = tf::types;

void updateInstance(const base::Context& ctx, const std::shared_ptr<const common::clientAPI>& client,
                    const velmoraclient::WaitClock& clock, const resource::UpdateRequest& req,
                    resource::UpdateResponse& resp) {
  instanceModel plan, prior;
  resp.diagnostics.Append(req.plan.Get(plan));
  resp.diagnostics.Append(req.state.Get(prior));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  plan.ProjectId = prior.ProjectId;
  plan.Id = prior.Id;
  instanceUpdate update = buildInstanceUpdate(ctx, plan, prior, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  if (!update.changed) {
    instanceModel model = plan;
    model.EngineVersionActual = prior.EngineVersionActual;
    common::UnknownsFromPrior(model, prior);
    resp.diagnostics.Append(resp.state.Set(model));
    return;
  }
  const bool immediately = isTrue(plan.ApplyImmediately);
  if (immediately) update.body.ApplyImmediately = true;
  const std::string project = velmoraclient::StringOrEmpty(plan.ProjectId);
  const std::string id = velmoraclient::StringOrEmpty(plan.Id);
  auto answer = client->database->ModifyDBInstanceWithResponse(ctx, project, id, update.body);
  const auto* got = common::Record(*client, answer, &gen::ModifyDBInstanceResponse::JSON202, "Modify db instance",
                                   resp.diagnostics);
  if (!got) return;
  gen::DBInstance record = *got;
  instanceModel model = plan;
  if (immediately && hasPending(record)) {
    instanceWaitResult waited =
        waitInstance(ctx, *client, clock, project, id, kInstanceTimeout, instanceWaitFor::kSettled);
    if (waited.last) record = *waited.last;
    if (waited.error) {
      syncInstance(ctx, model, record, resp.diagnostics);
      common::UnknownsFromPrior(model, prior);
      common::NullUnknowns(model);
      resp.diagnostics.Append(resp.state.Set(model));
      resp.diagnostics.AddError("Modify db instance", waited.error->Text());
      return;
    }
  }
  syncInstance(ctx, model, record, resp.diagnostics);
  if (hasPending(record)) {
    keepPlanned(model, plan, update.body);
  } else if (update.major_change) {
    model.EngineVersion = plan.EngineVersion;
  }
  if (resp.diagnostics.HasError()) return;
  resp.diagnostics.Append(resp.state.Set(model));
}

}  // namespace db
