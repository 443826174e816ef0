#include "internal/resources/observability/log_group.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/observability.api.gen.h"
#include "codegen/generated/resource_log_group_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/observability/observability.h"
#include "internal/resources/observability/send.h"
#include "internal/resources/observability/values.h"
#include "internal/velmoraclient/idempotency.h"

namespace observability {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_log_group::LogGroupModel;

void syncLogGroupState(const base::Context&, LogGroupModel& m, const gen::LogGroup& g, tf::diag::Diagnostics& diags) {
  resource_log_group::Sync(m, g, diags);
  m.EmfEnabled = types::BoolValue::Known(g.EmfEnabled.value_or(false));
}

namespace {

struct logGroupShape : resource_log_group::Frame {
  static constexpr auto Sync = syncLogGroupState;
  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    importProjectScoped(req, resp, "Import log group", "logGroupId");
  }

  static constexpr const char* kCreate = "Create log group";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::LogGroup> Create(const common::frameTools& t, const base::Context& ctx, Model& m,
                                                     tf::diag::Diagnostics& diags) {
    const gen::CreateLogGroupRequest body = resource_log_group::CreateBody(m, diags);
    if (diags.HasError()) return {};
    const std::string project = m.ProjectId.ValueString();
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_log_group create",
         .key = resource_log_group::CreateKey(m),
         .noun = "log group",
         .status = 201,
         .gone = "log group {id} is gone right after its create",
         .settle_failed = ""},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.observability->CreateLogGroupWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateLogGroupResponse::JSON201,
        common::ReadBackBy(t.client, &gen::LogGroup::Id, [&](const std::string& id) {
          return t.client.observability->GetLogGroupWithResponse(ctx, project, id);
        }));
  }

  static constexpr const char* kUpdate = "Update log group";
  static base::Result<gen::UpdateLogGroupResponse> Update(const common::frameTools& t, const base::Context& ctx,
                                                          const Model& plan, const Model&,
                                                          tf::diag::Diagnostics& diags) {
    const gen::UpdateLogGroupRequest body = resource_log_group::UpdateBody(plan, diags);
    if (diags.HasError()) return base::Fail("the update body does not convert");
    const std::string project = plan.ProjectId.ValueString();
    const std::string id = plan.Id.ValueString();
    return updateAtRevision(
        t.client, t.logger, "velmora_log_group update", resource_log_group::UpdateKey(plan),
        [&] { return t.client.observability->GetLogGroupWithResponse(ctx, project, id); },
        [&](const gen::RequestEditorFn& editor) {
          return t.client.observability->UpdateLogGroupWithResponse(ctx, project, id, body, {editor});
        });
  }
};

using logGroupResource = common::resourceFrame<logGroupShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewLogGroupResource() { return std::make_unique<logGroupResource>(); }

}  // namespace observability
