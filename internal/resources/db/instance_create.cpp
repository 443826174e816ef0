// velmora_db_instance: Create.
#include <memory>
#include <string>
#include <utility>

#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/prior_values.h"
#include "internal/resources/db/instance.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace db {

namespace resource = tf::resource;
namespace types = tf::types;

void createInstance(const base::Context& ctx, const std::shared_ptr<const clientAPI>& client,
                    const velmoraclient::WaitClock& clock, const resource::CreateRequest& req,
                    resource::CreateResponse& resp) {
  instanceModel model;
  resp.diagnostics.Append(req.plan.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  gen::DBInstanceCreateRequest body = buildInstanceCreateBody(ctx, model, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  const common::IdempotencyInputs key = instanceIdempotency(model);
  auto editor = velmoraclient::IdempotencyEditorFor(key.scope, key.fingerprint);
  const std::string project = model.ProjectId.ValueString();
  auto answer = client->CreateDBInstanceWithResponse(ctx, project, body, {editor});
  if (!answer) {
    resp.diagnostics.AddError("Create db instance", answer.error().Text());
    return;
  }
  if (!answer->JSON202) {
    resp.diagnostics.AddError("Create db instance", client->HTTPError(answer->StatusCode(), answer->Body).Text());
    return;
  }
  // Tracked from here on, whatever the wait brings.
  syncInstance(ctx, model, *answer->JSON202, resp.diagnostics);
  common::NullUnknowns(model);
  resp.diagnostics.Append(resp.state.Set(model));
  if (resp.diagnostics.HasError()) return;
  instanceWaitResult waited = waitInstance(ctx, *client, clock, project, answer->JSON202->Id, kInstanceTimeout,
                                           instanceWaitFor::kAvailable);
  if (waited.last) {
    syncInstance(ctx, model, *waited.last, resp.diagnostics);
    common::NullUnknowns(model);
    resp.diagnostics.Append(resp.state.Set(model));
  }
  if (waited.error) resp.diagnostics.AddError("Create db instance", waited.error->Text());
}

}  // namespace db
