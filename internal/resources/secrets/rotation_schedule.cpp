#include "internal/resources/secrets/rotation_schedule.h"

#include <memory>
#include <string>

#include "api/gen/secrets.api.gen.h"
#include "codegen/generated/resource_secrets_rotation_schedule_api.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/secrets/secrets.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay_create.h"

namespace secrets {

namespace resource = tf::resource;
namespace types = tf::types;
using velmoraclient::StringOrEmpty;

void syncRotationAfterPut(SecretsRotationScheduleModel& model, const SecretsRotationScheduleModel& planned,
                          const gen::SecretRotationSchedule& s) {
  // Texts, numbers and a flag copy without a diagnostic.
  tf::diag::Diagnostics none;
  resource_secrets_rotation_schedule::Sync(model, s, none);
  model.SecretId = planned.SecretId;
  model.RotationType = planned.RotationType;
  model.RotationTarget = planned.RotationTarget;
  model.ScheduleCron = planned.ScheduleCron;
}

namespace {

// The read (what the platform holds, drift included) and the delete are the
// description's; one put both creates and changes the schedule.
class rotationScheduleResource final : public common::resourceFrame<resource_secrets_rotation_schedule::Frame> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    SecretsRotationScheduleModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    if (auto done = put(ctx, model); !done) {
      resp.diagnostics.AddError("Put rotation schedule", done.error().Text());
      return;
    }
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    SecretsRotationScheduleModel plan;
    SecretsRotationScheduleModel prior;
    resp.diagnostics.Append(req.plan.Get(plan));
    resp.diagnostics.Append(req.state.Get(prior));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    plan.ProjectId = prior.ProjectId;
    plan.SecretId = prior.SecretId;
    if (auto done = put(ctx, plan); !done) {
      resp.diagnostics.AddError("Update rotation schedule", done.error().Text());
      return;
    }
    resp.diagnostics.Append(resp.state.Set(plan));
  }

 private:
  // The one write of create and update: `model` (project and secret set)
  // is sent whole and takes the answer (syncRotationAfterPut).
  base::Status put(const base::Context& ctx, SecretsRotationScheduleModel& model) const {
    // Texts, numbers and a flag convert without a diagnostic.
    tf::diag::Diagnostics none;
    const gen::SecretRotationPutRequest body = resource_secrets_rotation_schedule::PutBody(model, none);
    const std::string project = StringOrEmpty(model.ProjectId);
    const std::string secret = StringOrEmpty(model.SecretId);
    // The client gives the POST a random key. A put replaces the schedule
    // whole, so an answer that came but cannot be read is asked for again
    // with the same body: that changes nothing more.
    auto answer = velmoraclient::SendReadable(
        [&] { return client->secrets->PutSecretRotationWithResponse(ctx, project, secret, body); },
        [](const gen::PutSecretRotationResponse& got) { return got.StatusCode() == 200 && !got.JSON200; });
    if (!answer) return std::unexpected(answer.error());
    if (!answer->JSON200) return std::unexpected(client->HTTPError(answer->StatusCode(), answer->Body));
    const SecretsRotationScheduleModel planned = model;
    syncRotationAfterPut(model, planned, *answer->JSON200);
    return {};
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewRotationScheduleResource() {
  return std::make_unique<rotationScheduleResource>();
}

}  // namespace secrets
