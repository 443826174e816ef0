#include "internal/resources/observability/alarm.h"

#include <memory>
#include <string>

#include "api/gen/observability.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/keep_prior_plan.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/observability/observability.h"
#include "internal/resources/observability/send.h"
#include "internal/resources/observability/values.h"
#include "internal/velmoraclient/provider_data.h"

namespace observability {

namespace resource = tf::resource;
using resource_alarm::AlarmModel;

namespace {

constexpr std::string_view kMarkdownDescription =
    "Manages a Velmora observability alarm. Each alarm watches a PromQL metric and routes notifications to "
    "notification channels when the threshold trips (SPEC-020 D-OBS-8).";

}  // namespace

namespace {

class alarmResource final : public resource::Resource,
                            public resource::ResourceWithImportState,
                            public common::ModifyPlanKeepingPrior {
 public:
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_alarm";
  }

  void Schema(const base::Context& ctx, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = resource_alarm::AlarmResourceSchema(ctx);
    resp.schema.markdown_description = std::string(kMarkdownDescription);
  }

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
    logger_ = req.logger;
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    AlarmModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const gen::CreateAlarmRequest body = buildAlarmCreateBody(ctx, model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectId.ValueString();
    const auto got = common::CreateUnderKey(
        *client, logger_, createCall("velmora_alarm create", "alarm", alarmCreateIdempotency(model)),
        [&](const gen::RequestEditorFn& editor) {
          return client->observability->CreateAlarmWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateAlarmResponse::JSON201,
        common::ReadBackBy(*client, &gen::Alarm::Id, [&](const std::string& id) {
          return client->observability->GetAlarmWithResponse(ctx, project, id);
        }));
    common::WriteCreated(ctx, resp, "Create alarm", model, got,
                         [](const base::Context& c, AlarmModel& m, const gen::Alarm& a, tf::diag::Diagnostics& diags) {
                           syncAlarmState(c, m, a, diags, common::AnswerTo::kWrite);
                         });
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    common::ReadResource<AlarmModel>(
        ctx, req, resp, client, "Read alarm",
        [](const base::Context& c, AlarmModel& m, const gen::Alarm& a, tf::diag::Diagnostics& diags) {
          syncAlarmState(c, m, a, diags, common::AnswerTo::kRead);
        },
        [&](const AlarmModel& m) {
          return client->observability->GetAlarmWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
        });
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    AlarmModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const gen::UpdateAlarmRequest body = buildAlarmUpdateBody(ctx, model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectId.ValueString();
    const std::string id = model.Id.ValueString();
    auto [alarm, error] = updateAtRevision<gen::Alarm>(
        *client, logger_, "velmora_alarm update", alarmUpdateIdempotency(model),
        [&] { return client->observability->GetAlarmWithResponse(ctx, project, id); },
        [&](const gen::RequestEditorFn& editor) {
          return client->observability->UpdateAlarmWithResponse(ctx, project, id, body, {editor});
        });
    if (!alarm) {
      resp.diagnostics.AddError("Update alarm", error);
      return;
    }
    syncAlarmState(ctx, model, *alarm, resp.diagnostics, common::AnswerTo::kWrite);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    common::DeleteResource<AlarmModel>(req, resp, client, "Delete alarm", [&](const AlarmModel& m) {
      return client->observability->DeleteAlarmWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString(),
                                                            nullptr);
    });
  }

  void ImportState(const base::Context&, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    importProjectScoped(req, resp, "Import alarm", "alarmId");
  }

 private:
  std::shared_ptr<const common::clientAPI> client;
  const tf::log::Logger* logger_ = nullptr;
};

}  // namespace

std::unique_ptr<resource::Resource> NewAlarmResource() { return std::make_unique<alarmResource>(); }

}  // namespace observability
