#include "internal/resources/observability/dashboard.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/observability.api.gen.h"
#include "framework/planmodifier/standard.h"
#include "framework/validator/collection_validators.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/attribute_path.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/observability/observability.h"
#include "internal/resources/observability/send.h"
#include "internal/resources/observability/values.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace observability {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;
namespace pm = tf::planmodifier;

namespace {

constexpr std::string_view kDashboardMarkdownDescription =
    "Manages a Velmora observability dashboard. The widget / query payload is supplied as a JSON-encoded string in "
    "`body_json` — typically built with `jsonencode({...})` in HCL. See the `body_json` attribute below for the "
    "required fields and a working example; SPEC-020 D-OBS-9 for the wider design.";

constexpr std::string_view kBodyDescription =
    "JSON-encoded dashboard body (SPEC-020 D-OBS-9). The API requires: `schemaVersion` exactly `1`; a top-level "
    "`title`; at least one entry in `widgets`; a unique `id` on every widget; a `type` from `line_chart`, "
    "`bar_chart`, `single_stat`, `gauge`, `table`, `log_stream`, `text_markdown`, `link`; and `datasource` "
    "(`metrics` or `logs`) plus `query` on every type except `text_markdown` and `link`. Everything else — "
    "`description`, `tags`, `variables`, `layout`, and each widget's `position` — is stored verbatim and not "
    "validated. A minimal working body:\n"
    "\n"
    "```hcl\n"
    "body_json = jsonencode({\n"
    "  schemaVersion = 1\n"
    "  title = \"Compute overview\"\n"
    "  widgets = [\n"
    "    { id = \"cpu\", type = \"line_chart\", title = \"Instance CPU\",\n"
    "      datasource = \"metrics\", query = \"velmora_compute_instance_cpu_percent\",\n"
    "      position = { x = 0, y = 0, w = 12, h = 6 } },\n"
    "    { id = \"notes\", type = \"text_markdown\", title = \"About\" },\n"
    "  ]\n"
    "})\n"
    "```\n"
    "\n"
    "The provider only checks that it parses as a JSON object before submitting; the rules above are enforced "
    "server-side. Use `jsonencode({...})` in HCL to avoid escaping headaches.";

}  // namespace

schema::Schema dashboardSchema() {
  schema::Schema s;
  s.markdown_description = std::string(kDashboardMarkdownDescription);
  s.attributes = {
      {"id", schema::StringAttribute({.computed = true,
                                      .markdown_description = "Velmora-assigned dashboard ID (`db-<id>`).",
                                      .plan_modifiers = {pm::UseStateForUnknown()}})},
      {"project_id",
       schema::StringAttribute({.optional = true,
                                .computed = true,
                                .markdown_description =
                                    "Project that owns the dashboard. Built-ins (cross-tenant) are read-only and "
                                    "cannot be managed by TF — use `p-system` for operator-shipped dashboards.",
                                .plan_modifiers = {pm::UseStateForUnknown(), pm::RequiresReplace()},
                                .validators = {validators::ProjectID()}})},
      {"name", schema::StringAttribute({.required = true,
                                        .markdown_description = "Unique slug inside the project.",
                                        .plan_modifiers = {pm::RequiresReplace()},
                                        .validators = {validators::ObservabilityName()}})},
      {"display_name",
       schema::StringAttribute({.optional = true,
                                .computed = true,
                                .markdown_description = "Human-readable label. Defaults to `name` server-side."})},
      {"description", schema::StringAttribute({.optional = true})},
      {"body_json", schema::StringAttribute({.required = true, .markdown_description = std::string(kBodyDescription)})},
      {"tags", schema::MapAttribute(tf::tftypes::Type::String(),
                                    {.optional = true,
                                     .computed = true,
                                     .validators = {tf::validator::MapSizeAtMost(50), validators::TagMap()}})},
      {"origin", schema::StringAttribute({.computed = true,
                                          .markdown_description =
                                              "Origin marker — `customer` for TF-managed dashboards, "
                                              "`platform.builtin` for shipped built-ins (which TF must not "
                                              "manage)."})},
  };
  return s;
}

void syncDashboardState(const base::Context&, dashboardModel& m, const gen::Dashboard& d,
                        tf::diag::Diagnostics& diags) {
  m.ID = types::StringValue::Known(d.Id);
  m.Name = types::StringValue::Known(d.Name);
  m.DisplayName = types::StringValue::Known(d.DisplayName);
  if (d.ProjectId) m.ProjectID = types::StringValue::Known(*d.ProjectId);
  m.Description = keptDescription(m.Description, d.Description);
  m.BodyJSON = types::StringValue::Known(keptJSONText(m.BodyJSON, d.Body));
  m.Tags = labelsKeepingEmpty(m.Tags, d.Tags, diags);
  m.Origin = types::StringValue::Known(d.Origin.value);
}

common::IdempotencyInputs dashboardCreateIdempotency(const dashboardModel& m) {
  using velmoraclient::StringOrEmpty;
  const std::string project = StringOrEmpty(m.ProjectID);
  const std::string name = StringOrEmpty(m.Name);
  return {.scope = "velmora_dashboard/" + project + "/" + name,
          .fingerprint = velmoraclient::Fingerprint({project, name})};
}

common::IdempotencyInputs dashboardUpdateIdempotency(const dashboardModel& m) {
  using velmoraclient::StringOrEmpty;
  return {.scope = "velmora_dashboard/update/" + StringOrEmpty(m.ID),
          .fingerprint = velmoraclient::Fingerprint(
              {StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description), StringOrEmpty(m.BodyJSON)},
              {velmoraclient::Extra("tags", m.Tags, common::TagsFingerprint(m.Tags))})};
}

namespace {

class dashboardResource final : public resource::Resource, public resource::ResourceWithImportState {
 public:
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_dashboard";
  }

  void Schema(const base::Context&, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = dashboardSchema();
  }

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
    logger_ = req.logger;
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    dashboardModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectID, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto parsed = parseJSONObject(common::Attr("body_json"), velmoraclient::StringOrEmpty(model.BodyJSON), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::CreateDashboardRequest body;
    body.Name = model.Name.ValueString();
    body.Body = parsed.value_or(gen::JSONValue());
    body.DisplayName = common::OptionalString(model.DisplayName);
    body.Description = common::OptionalString(model.Description);
    body.Tags = mapFromTF(ctx, model.Tags, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectID.ValueString();
    const auto got = common::CreateUnderKey(
        *client, logger_, createCall("velmora_dashboard create", "dashboard", dashboardCreateIdempotency(model)),
        [&](const gen::RequestEditorFn& editor) {
          return client->observability->CreateDashboardWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateDashboardResponse::JSON201,
        common::ReadBackBy(*client, &gen::Dashboard::Id, [&](const std::string& id) {
          return client->observability->GetDashboardWithResponse(ctx, project, id);
        }));
    common::WriteCreated(ctx, resp, "Create dashboard", model, got,
                         [](const base::Context& c, dashboardModel& m, const gen::Dashboard& d,
                            tf::diag::Diagnostics& diags) {
                           m.ID = types::StringValue::Known(d.Id);
                           syncDashboardState(c, m, d, diags);
                         });
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    common::ReadResource<dashboardModel>(
        ctx, req, resp, client, "Read dashboard", syncDashboardState, [&](const dashboardModel& m) {
          return client->observability->GetDashboardWithResponse(ctx, m.ProjectID.ValueString(), m.ID.ValueString());
        });
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    dashboardModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto parsed = parseJSONObject(common::Attr("body_json"), velmoraclient::StringOrEmpty(model.BodyJSON), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::UpdateDashboardRequest body;
    body.Body = parsed.value_or(gen::JSONValue());
    body.DisplayName = common::OptionalString(model.DisplayName);
    // A description removed from the configuration plans null: "" is what
    // clears it on the platform.
    body.Description = common::OptionalString(model.Description).value_or(std::string());
    body.Tags = mapFromTF(ctx, model.Tags, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectID.ValueString();
    const std::string id = model.ID.ValueString();
    auto [dashboard, error] = updateAtRevision<gen::Dashboard>(
        *client, logger_, "velmora_dashboard update", dashboardUpdateIdempotency(model),
        [&] { return client->observability->GetDashboardWithResponse(ctx, project, id); },
        [&](const gen::RequestEditorFn& editor) {
          return client->observability->UpdateDashboardWithResponse(ctx, project, id, body, {editor});
        });
    if (!dashboard) {
      resp.diagnostics.AddError("Update dashboard", error);
      return;
    }
    syncDashboardState(ctx, model, *dashboard, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    common::DeleteResource<dashboardModel>(
        req, resp, client, "Delete dashboard", [&](const dashboardModel& m) {
          return client->observability->DeleteDashboardWithResponse(ctx, m.ProjectID.ValueString(), m.ID.ValueString());
        });
  }

  void ImportState(const base::Context&, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    importProjectScoped(req, resp, "Import dashboard", "dashboardId");
  }

 private:
  std::shared_ptr<const common::clientAPI> client;
  const tf::log::Logger* logger_ = nullptr;
};

}  // namespace

std::unique_ptr<resource::Resource> NewDashboardResource() { return std::make_unique<dashboardResource>(); }

}  // namespace observability
