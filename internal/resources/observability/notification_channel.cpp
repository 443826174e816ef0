#include "internal/resources/observability/notification_channel.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/observability.api.gen.h"
#include "framework/planmodifier/standard.h"
#include "framework/validator/collection_validators.h"
#include "framework/validator/string_validators.h"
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

constexpr std::string_view kNotificationChannelMarkdownDescription =
    "Manages a Velmora observability notification channel — the routing target an alarm sends to when it trips "
    "(SPEC-020 D-OBS-8). The `config_json` payload is type-discriminated: webhook → `{url, headers}`, email → "
    "`{addresses: [...]}`, slack → `{webhook_url}`, pagerduty → `{integration_key}`. Use `jsonencode({...})` in HCL "
    "to avoid escaping.";

}  // namespace

schema::Schema notificationChannelSchema() {
  schema::Schema s;
  s.markdown_description = std::string(kNotificationChannelMarkdownDescription);
  s.attributes = {
      {"id", schema::StringAttribute({.computed = true,
                                      .markdown_description = "Velmora-assigned channel ID (`nc-<id>`).",
                                      .plan_modifiers = {pm::UseStateForUnknown()}})},
      {"project_id", schema::StringAttribute({.optional = true,
                                              .computed = true,
                                              .plan_modifiers = {pm::UseStateForUnknown(), pm::RequiresReplace()},
                                              .validators = {validators::ProjectID()}})},
      {"name", schema::StringAttribute({.required = true,
                                        .markdown_description = "Unique slug inside the project.",
                                        .plan_modifiers = {pm::RequiresReplace()},
                                        .validators = {validators::ObservabilityName()}})},
      {"display_name", schema::StringAttribute({.optional = true, .computed = true})},
      {"description", schema::StringAttribute({.optional = true})},
      {"type", schema::StringAttribute(
                   {.required = true,
                    .markdown_description = "Channel type discriminator. One of: `webhook`, `email`, `slack`, "
                                            "`pagerduty`. Changing the type requires a replace because the backend "
                                            "wiring is type-specific.",
                    .plan_modifiers = {pm::RequiresReplace()},
                    .validators = {tf::validator::StringOneOf({"webhook", "email", "slack", "pagerduty"})}})},
      {"config_json",
       schema::StringAttribute({.required = true,
                                .sensitive = true,
                                .markdown_description =
                                    "JSON-encoded type-specific config. Marked Sensitive so plan output redacts the "
                                    "value (webhook URLs, slack webhook_url, pagerduty integration_key are "
                                    "secrets)."})},
      {"tags", schema::MapAttribute(tf::tftypes::Type::String(),
                                    {.optional = true,
                                     .computed = true,
                                     .validators = {tf::validator::MapSizeAtMost(50), validators::TagMap()}})},
  };
  return s;
}

void syncNotificationChannelState(const base::Context&, notificationChannelModel& m, const gen::NotificationChannel& c,
                                  tf::diag::Diagnostics& diags) {
  m.ID = types::StringValue::Known(c.Id);
  if (!c.ProjectId.empty()) m.ProjectID = types::StringValue::Known(c.ProjectId);
  m.Name = types::StringValue::Known(c.Name);
  m.DisplayName = types::StringValue::Known(c.DisplayName);
  m.Type = types::StringValue::Known(c.Type.value);
  m.Description = keptDescription(m.Description, c.Description);
  gen::JSONValue config = c.Config;
  keepPriorHeaderValues(config, velmoraclient::StringOrEmpty(m.ConfigJSON));
  m.ConfigJSON = types::StringValue::Known(keptConfigText(m.ConfigJSON, config));
  m.Tags = labelsKeepingEmpty(m.Tags, c.Tags, diags);
}

common::IdempotencyInputs notificationChannelCreateIdempotency(const notificationChannelModel& m) {
  using velmoraclient::StringOrEmpty;
  const std::string project = StringOrEmpty(m.ProjectID);
  const std::string name = StringOrEmpty(m.Name);
  return {.scope = "velmora_notification_channel/" + project + "/" + name,
          // The type is sent at create and replaces the channel when changed.
          .fingerprint = velmoraclient::Fingerprint({project, name}, {velmoraclient::Extra("type", m.Type)})};
}

common::IdempotencyInputs notificationChannelUpdateIdempotency(const notificationChannelModel& m) {
  using velmoraclient::StringOrEmpty;
  return {.scope = "velmora_notification_channel/update/" + StringOrEmpty(m.ID),
          .fingerprint = velmoraclient::Fingerprint(
              {StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description), StringOrEmpty(m.ConfigJSON)},
              {velmoraclient::Extra("tags", m.Tags, common::TagsFingerprint(m.Tags))})};
}

namespace {

class notificationChannelResource final : public resource::Resource, public resource::ResourceWithImportState {
 public:
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_notification_channel";
  }

  void Schema(const base::Context&, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = notificationChannelSchema();
  }

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
    logger_ = req.logger;
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    notificationChannelModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectID, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto parsed = parseJSONObject(common::Attr("config_json"), velmoraclient::StringOrEmpty(model.ConfigJSON), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::CreateNotificationChannelRequest body;
    body.Name = model.Name.ValueString();
    body.Type = gen::CreateNotificationChannelRequestType(model.Type.ValueString());
    body.Config = parsed.value_or(gen::JSONValue());
    body.DisplayName = common::OptionalString(model.DisplayName);
    body.Description = common::OptionalString(model.Description);
    body.Tags = mapFromTF(ctx, model.Tags, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectID.ValueString();
    const auto got = common::CreateUnderKey(
        *client, logger_,
        createCall("velmora_notification_channel create", "notification channel",
                   notificationChannelCreateIdempotency(model)),
        [&](const gen::RequestEditorFn& editor) {
          return client->observability->CreateNotificationChannelWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateNotificationChannelResponse::JSON201,
        common::ReadBackBy(*client, &gen::NotificationChannel::Id, [&](const std::string& id) {
          return client->observability->GetNotificationChannelWithResponse(ctx, project, id);
        }));
    common::WriteCreated(ctx, resp, "Create notification channel", model, got,
                         [](const base::Context& c, notificationChannelModel& m, const gen::NotificationChannel& n,
                            tf::diag::Diagnostics& diags) {
                           m.ID = types::StringValue::Known(n.Id);
                           syncNotificationChannelState(c, m, n, diags);
                         });
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    common::ReadResource<notificationChannelModel>(
        ctx, req, resp, client, "Read notification channel", syncNotificationChannelState,
        [&](const notificationChannelModel& m) {
          return client->observability->GetNotificationChannelWithResponse(ctx, m.ProjectID.ValueString(),
                                                                           m.ID.ValueString());
        });
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    notificationChannelModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto parsed = parseJSONObject(common::Attr("config_json"), velmoraclient::StringOrEmpty(model.ConfigJSON), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::UpdateNotificationChannelRequest body;
    body.Config = parsed.value_or(gen::JSONValue());
    body.DisplayName = common::OptionalString(model.DisplayName);
    // A description removed from the configuration plans null: "" is what
    // clears it on the platform.
    body.Description = common::OptionalString(model.Description).value_or(std::string());
    body.Tags = mapFromTF(ctx, model.Tags, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectID.ValueString();
    const std::string id = model.ID.ValueString();
    auto [channel, error] = updateAtRevision<gen::NotificationChannel>(
        *client, logger_, "velmora_notification_channel update", notificationChannelUpdateIdempotency(model),
        [&] { return client->observability->GetNotificationChannelWithResponse(ctx, project, id); },
        [&](const gen::RequestEditorFn& editor) {
          return client->observability->UpdateNotificationChannelWithResponse(ctx, project, id, body, {editor});
        });
    if (!channel) {
      resp.diagnostics.AddError("Update notification channel", error);
      return;
    }
    syncNotificationChannelState(ctx, model, *channel, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    common::DeleteResource<notificationChannelModel>(
        req, resp, client, "Delete notification channel", [&](const notificationChannelModel& m) {
          return client->observability->DeleteNotificationChannelWithResponse(ctx, m.ProjectID.ValueString(),
                                                                              m.ID.ValueString());
        });
  }

  void ImportState(const base::Context&, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    importProjectScoped(req, resp, "Import notification channel", "channelId");
  }

 private:
  std::shared_ptr<const common::clientAPI> client;
  const tf::log::Logger* logger_ = nullptr;
};

}  // namespace

std::unique_ptr<resource::Resource> NewNotificationChannelResource() { return std::make_unique<notificationChannelResource>(); }

}  // namespace observability
