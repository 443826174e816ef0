#include "internal/resources/observability/alarm.h"

#include <memory>
#include <string>
#include <string_view>

#include "api/gen/observability.api.gen.h"
#include "codegen/generated/resource_alarm_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/observability/observability.h"
#include "internal/resources/observability/send.h"
#include "internal/resources/observability/values.h"

namespace observability {

namespace resource = tf::resource;
using resource_alarm::AlarmModel;

namespace {

struct alarmShape : resource_alarm::Frame {
  static void Sync(const base::Context& ctx, Model& m, const gen::Alarm& a, tf::diag::Diagnostics& diags) {
    syncAlarmState(ctx, m, a, diags, common::AnswerTo::kRead);
  }
  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    importProjectScoped(req, resp, "Import alarm", "alarmId");
  }
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static constexpr const char* kCreate = "Create alarm";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::Alarm> Create(const common::frameTools& t, const base::Context& ctx, Model& m,
                                                  tf::diag::Diagnostics& diags) {
    const gen::CreateAlarmRequest body = buildAlarmCreateBody(ctx, m, diags);
    if (diags.HasError()) return {};
    const std::string project = m.ProjectId.ValueString();
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_alarm create",
         .key = resource_alarm::CreateKey(m),
         .noun = "alarm",
         .status = 201,
         .gone = "alarm {id} is gone right after its create",
         .settle_failed = ""},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.observability->CreateAlarmWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateAlarmResponse::JSON201, common::ReadBackBy(t.client, &gen::Alarm::Id, [&](const std::string& id) {
          return t.client.observability->GetAlarmWithResponse(ctx, project, id);
        }));
  }
  static void SyncCreated(const base::Context& ctx, Model& m, const gen::Alarm& a, tf::diag::Diagnostics& diags) {
    syncAlarmState(ctx, m, a, diags, common::AnswerTo::kWrite);
  }

  static constexpr const char* kUpdate = "Update alarm";
  static base::Result<gen::UpdateAlarmResponse> Update(const common::frameTools& t, const base::Context& ctx,
                                                       const Model& plan, const Model&, tf::diag::Diagnostics& diags) {
    const gen::UpdateAlarmRequest body = buildAlarmUpdateBody(ctx, plan, diags);
    if (diags.HasError()) return base::Fail("the update body does not convert");
    const std::string project = plan.ProjectId.ValueString();
    const std::string id = plan.Id.ValueString();
    return updateAtRevision(
        t.client, t.logger, "velmora_alarm update", alarmUpdateIdempotency(plan),
        [&] { return t.client.observability->GetAlarmWithResponse(ctx, project, id); },
        [&](const gen::RequestEditorFn& editor) {
          return t.client.observability->UpdateAlarmWithResponse(ctx, project, id, body, {editor});
        });
  }
  static constexpr auto SyncUpdated = SyncCreated;
};

using alarmResource = common::resourceFrame<alarmShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewAlarmResource() { return std::make_unique<alarmResource>(); }

}  // namespace observability
