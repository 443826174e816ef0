#include "internal/resources/observability/dashboard.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/observability.api.gen.h"
#include "codegen/generated/resource_dashboard_api.h"
#include "internal/resources/common/attribute_path.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/observability/observability.h"
#include "internal/resources/observability/send.h"
#include "internal/resources/observability/values.h"
#include "internal/velmoraclient/idempotency.h"

namespace observability {

namespace resource = tf::resource;
namespace types = tf::types;

void syncDashboardState(const base::Context&, dashboardModel& m, const gen::Dashboard& d,
                        tf::diag::Diagnostics& diags) {
  resource_dashboard::Sync(m, d, diags);
  if (d.ProjectId) m.ProjectId = types::StringValue::Known(*d.ProjectId);
  m.Description = keptDescription(m.Description, d.Description);
  m.BodyJson = types::StringValue::Known(keptJSONText(m.BodyJson, d.Body));
}

namespace {

struct dashboardShape : resource_dashboard::Frame {
  static constexpr auto Sync = syncDashboardState;
  static void Import(const base::Context&, const resource::ImportStateRequest& req,
                     resource::ImportStateResponse& resp, std::string_view) {
    importProjectScoped(req, resp, "Import dashboard", "dashboardId");
  }

  static constexpr const char* kCreate = "Create dashboard";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::Dashboard> Create(const common::frameTools& t, const base::Context& ctx, Model& m,
                                                      tf::diag::Diagnostics& diags) {
    auto parsed = parseJSONObject(common::Attr("body_json"), velmoraclient::StringOrEmpty(m.BodyJson), diags);
    if (diags.HasError()) return {};
    gen::CreateDashboardRequest body = resource_dashboard::CreateBody(m, diags);
    body.Body = parsed.value_or(gen::JSONValue());
    if (diags.HasError()) return {};
    const std::string project = m.ProjectId.ValueString();
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_dashboard create",
         .key = resource_dashboard::CreateKey(m),
         .noun = "dashboard",
         .status = 201,
         .gone = "dashboard {id} is gone right after its create",
         .settle_failed = ""},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.observability->CreateDashboardWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateDashboardResponse::JSON201,
        common::ReadBackBy(t.client, &gen::Dashboard::Id, [&](const std::string& id) {
          return t.client.observability->GetDashboardWithResponse(ctx, project, id);
        }));
  }

  static constexpr const char* kUpdate = "Update dashboard";
  static base::Result<gen::UpdateDashboardResponse> Update(const common::frameTools& t, const base::Context& ctx,
                                                           const Model& plan, const Model&,
                                                           tf::diag::Diagnostics& diags) {
    auto parsed = parseJSONObject(common::Attr("body_json"), velmoraclient::StringOrEmpty(plan.BodyJson), diags);
    if (diags.HasError()) return base::Fail("the body is no JSON object");
    gen::UpdateDashboardRequest body = resource_dashboard::UpdateBody(plan, diags);
    body.Body = parsed.value_or(gen::JSONValue());
    if (diags.HasError()) return base::Fail("the tags do not convert");
    const std::string project = plan.ProjectId.ValueString();
    const std::string id = plan.Id.ValueString();
    return updateAtRevision(
        t.client, t.logger, "velmora_dashboard update", resource_dashboard::UpdateKey(plan),
        [&] { return t.client.observability->GetDashboardWithResponse(ctx, project, id); },
        [&](const gen::RequestEditorFn& editor) {
          return t.client.observability->UpdateDashboardWithResponse(ctx, project, id, body, {editor});
        });
  }
};

using dashboardResource = common::resourceFrame<dashboardShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewDashboardResource() { return std::make_unique<dashboardResource>(); }

}  // namespace observability
