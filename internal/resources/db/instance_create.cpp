// velmora_db_instance: Create.
#include <memory>
#include <string>
#include <utility>

#include "api/gen/database.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/prior_values.h"
#include "internal/resources/db/accepted_create.h"
#include "internal/resources/db/instance.h"
#include "internal/resources/db/util.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace db {

namespace resource = tf::resource;
namespace types = tf::types;

void createInstance(const base::Context& ctx, const std::shared_ptr<const common::clientAPI>& client,
                    const velmoraclient::WaitClock& clock, const tf::log::Logger* logger,
                    const resource::CreateRequest& req, resource::CreateResponse& resp) {
  instanceModel model;
  resp.diagnostics.Append(req.plan.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  // The project has to be settled first, since the body, the idempotency key and the request path
  // below are all taken from the model.
  projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  gen::DBInstanceCreateRequest body = buildInstanceCreateBody(ctx, model, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  const common::IdempotencyInputs key = instanceIdempotency(model);
  const std::string project = model.ProjectId.ValueString();
  // The accepted record and the outcome of the wait come back together, so a failed wait does not
  // hide that the platform has taken the create.
  auto created = sendAcceptedCreate(
      {.what = "velmora_db_instance create", .scope = key.scope, .fingerprint = key.fingerprint, .revision = {}},
      logger, *client,
      [&](const gen::RequestEditorFn& editor) {
        return client->database->CreateDBInstanceWithResponse(ctx, project, body, {editor});
      },
      &gen::CreateDBInstanceResponse::JSON202, [&](const std::string& id) {
        return waitInstance(ctx, *client, clock, project, id, kInstanceTimeout, instanceWaitFor::kAvailable);
      });
  if (!created.accepted) {
    resp.diagnostics.AddError("Create db instance", created.error);
    return;
  }
  // Tracked from here on, whatever the wait brought.
  syncInstance(ctx, model, *created.accepted, resp.diagnostics);
  // Terraform accepts no unknown value in state after an apply, so whatever the record left open
  // becomes null before the model is stored.
  common::NullUnknowns(model);
  resp.diagnostics.Append(resp.state.Set(model));
  if (resp.diagnostics.HasError()) return;
  const instanceWaitResult& waited = created.waited;
  // A wait may end without having read a record; the state then keeps what the accepted answer
  // gave.
  if (waited.last) {
    syncInstance(ctx, model, *waited.last, resp.diagnostics);
    common::NullUnknowns(model);
    resp.diagnostics.Append(resp.state.Set(model));
  }
  // Added only after both state writes. An instance that failed or is late is then reported as an
  // error and is still in state, with the last status read.
  if (waited.error) resp.diagnostics.AddError("Create db instance", waited.error->Text());
}

}  // namespace db
