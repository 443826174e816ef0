/*
 * Carries out the destroy and the import of a managed service's switch. A destroy reads the
 * service's current state first and sends an update only if that state calls for it, so the stored
 * model alone never decides. Failures of either call go to the diagnostics under the same summary.
 * An import takes the whole id as the key.
 */
#include "internal/resources/platform/service_enablement.h"

#include "codegen/generated/resource_service_enablement_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/project_scoped_id.h"

namespace platform {

bool serviceNeedsSwitchOn(const gen::ServiceState& s) { return !s.Enabled && s.Available && s.Switchable; }

void switchServiceBackOn(const common::frameTools& t, const base::Context& ctx, serviceEnablementModel& model,
                         tf::diag::Diagnostics& diags) {
  auto answer = resource_service_enablement::Frame::Get(t, ctx, model);
  // Has to come before Record, so that an unknown service ends the destroy quietly and not with an
  // error.
  if (answer && answer->StatusCode() == 404) return;
  const auto* got = common::Record(t.client, answer, "Delete service enablement", diags);
  if (!got || !serviceNeedsSwitchOn(*got)) return;
  // UpdateBody reads the model, so the flag must be set before the body is built.
  model.Enabled = tf::types::BoolValue::Known(true);
  // The state goes: nothing of the answer is kept.
  auto put = t.client.tenancy->UpdateServiceWithResponse(ctx, gen::ServiceKey(model.Key.ValueString()),
                                                         resource_service_enablement::UpdateBody(model, diags));
  common::Record(t.client, put, "Delete service enablement", diags);
}

void importServiceEnablement(const base::Context&, const tf::resource::ImportStateRequest& req,
                             tf::resource::ImportStateResponse& resp, std::string_view) {
  common::ImportWholeKey(req, resp, {"key", "id"}, "Import velmora_service_enablement",
                         "import ID must be the service key, e.g. db");
}

}  // namespace platform
