#include "internal/resources/observability/dashboard.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/observability.api.gen.h"
#include "internal/resources/common/attribute_path.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/observability/observability.h"
#include "internal/resources/observability/send.h"
#include "internal/resources/observability/values.h"
#include "internal/velmoraclient/idempotency.h"

namespace observability {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

constexpr std::string_view kDashboardMarkdownDescription =
    "Manages a Velmora observability dashboard. The widget / query payload is supplied as a JSON-encoded string in "
    "`body_json` — typically built with `jsonencode({...})` in HCL. See the `body_json` attribute below for the "
    "required fields and a working example; SPEC-020 D-OBS-9 for the wider design.";

}  // namespace

schema::Schema dashboardSchema() {
  schema::Schema s = resource_dashboard::DashboardResourceSchema(base::Context::Background());
  s.markdown_description = std::string(kDashboardMarkdownDescription);
  return s;
}

void syncDashboardState(const base::Context&, dashboardModel& m, const gen::Dashboard& d,
                        tf::diag::Diagnostics& diags) {
  m.Id = types::StringValue::Known(d.Id);
  m.Name = types::StringValue::Known(d.Name);
  m.DisplayName = types::StringValue::Known(d.DisplayName);
  if (d.ProjectId) m.ProjectId = types::StringValue::Known(*d.ProjectId);
  m.Description = keptDescription(m.Description, d.Description);
  m.BodyJson = types::StringValue::Known(keptJSONText(m.BodyJson, d.Body));
  m.Tags = labelsKeepingEmpty(m.Tags, d.Tags, diags);
  m.Origin = types::StringValue::Known(d.Origin.value);
}

common::IdempotencyInputs dashboardCreateIdempotency(const dashboardModel& m) {
  using velmoraclient::StringOrEmpty;
  const std::string project = StringOrEmpty(m.ProjectId);
  const std::string name = StringOrEmpty(m.Name);
  return {.scope = "velmora_dashboard/" + project + "/" + name,
          .fingerprint = velmoraclient::Fingerprint({project, name})};
}

common::IdempotencyInputs dashboardUpdateIdempotency(const dashboardModel& m) {
  using velmoraclient::StringOrEmpty;
  return {.scope = "velmora_dashboard/update/" + StringOrEmpty(m.Id),
          .fingerprint = velmoraclient::Fingerprint(
              {StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description), StringOrEmpty(m.BodyJson)},
              {velmoraclient::Extra("tags", m.Tags, common::TagsFingerprint(m.Tags))})};
}

namespace {

struct dashboardShape {
  using Model = dashboardModel;
  static constexpr const char* kTypeSuffix = "_dashboard";
  static tf::schema::Schema Schema(const base::Context&) { return dashboardSchema(); }
  static constexpr const char* kRead = "Read dashboard";
  static constexpr auto Sync = syncDashboardState;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.observability->GetDashboardWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }
  static constexpr const char* kDelete = "Delete dashboard";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.observability->DeleteDashboardWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }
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
    gen::CreateDashboardRequest body;
    body.Name = m.Name.ValueString();
    body.Body = parsed.value_or(gen::JSONValue());
    body.DisplayName = common::OptionalString(m.DisplayName);
    body.Description = common::OptionalString(m.Description);
    body.Tags = mapFromTF(ctx, m.Tags, diags);
    if (diags.HasError()) return {};
    const std::string project = m.ProjectId.ValueString();
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_dashboard create",
         .key = dashboardCreateIdempotency(m),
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
    gen::UpdateDashboardRequest body;
    body.Body = parsed.value_or(gen::JSONValue());
    body.DisplayName = common::OptionalString(plan.DisplayName);
    // A description removed from the configuration plans null: "" is what
    // clears it on the platform.
    body.Description = common::OptionalString(plan.Description).value_or(std::string());
    body.Tags = mapFromTF(ctx, plan.Tags, diags);
    if (diags.HasError()) return base::Fail("the tags do not convert");
    const std::string project = plan.ProjectId.ValueString();
    const std::string id = plan.Id.ValueString();
    return updateAtRevision(
        t.client, t.logger, "velmora_dashboard update", dashboardUpdateIdempotency(plan),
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
