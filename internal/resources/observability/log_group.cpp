#include "internal/resources/observability/log_group.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/observability.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/observability/observability.h"
#include "internal/resources/observability/send.h"
#include "internal/resources/observability/values.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace observability {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_log_group::LogGroupModel;

namespace {

constexpr std::string_view kLogGroupMarkdownDescription =
    "Manages a Velmora observability log group — the namespace logs are ingested into for retention + "
    "access-control (SPEC-020 D-OBS-6).";

template <typename Body>
void fillOptionalFields(const LogGroupModel& m, Body& body, tf::diag::Diagnostics& diags) {
  body.DisplayName = common::OptionalString(m.DisplayName);
  body.Description = common::OptionalString(m.Description);
  body.RetentionDays = common::OptionalInt64(m.RetentionDays);
  if (types::Known(m.EmfEnabled)) body.EmfEnabled = m.EmfEnabled.ValueBool();
  body.Tags = common::TagsFromModel(m.Tags, diags);
}

}  // namespace

gen::CreateLogGroupRequest buildLogGroupCreateBody(const LogGroupModel& m, tf::diag::Diagnostics& diags) {
  gen::CreateLogGroupRequest body;
  body.Name = m.Name.ValueString();
  fillOptionalFields(m, body, diags);
  return body;
}

gen::UpdateLogGroupRequest buildLogGroupUpdateBody(const LogGroupModel& m, tf::diag::Diagnostics& diags) {
  gen::UpdateLogGroupRequest body;
  fillOptionalFields(m, body, diags);
  return body;
}

void syncLogGroupState(const base::Context&, LogGroupModel& m, const gen::LogGroup& g, tf::diag::Diagnostics& diags) {
  m.Id = types::StringValue::Known(g.Id);
  m.ProjectId = types::StringValue::Known(g.ProjectId);
  m.Name = types::StringValue::Known(g.Name);
  m.DisplayName = types::StringValue::Known(g.DisplayName);
  m.Description = common::StringKeepingEmpty(m.Description, g.Description);
  m.RetentionDays = types::Int64Value::Known(g.RetentionDays);
  m.EmfEnabled = types::BoolValue::Known(g.EmfEnabled.value_or(false));
  m.Tags = labelsKeepingEmpty(m.Tags, g.Tags, diags);
  m.Origin = common::NullableString(g.Origin);
}

common::IdempotencyInputs logGroupCreateIdempotency(const LogGroupModel& m) {
  using velmoraclient::StringOrEmpty;
  const std::string project = StringOrEmpty(m.ProjectId);
  const std::string name = StringOrEmpty(m.Name);
  // The name and project are the only inputs that cannot change in place.
  return {.scope = "velmora_log_group/" + project + "/" + name,
          .fingerprint = velmoraclient::Fingerprint({project, name})};
}

common::IdempotencyInputs logGroupUpdateIdempotency(const LogGroupModel& m) {
  using velmoraclient::Extra;
  using velmoraclient::StringOrEmpty;
  return {.scope = "velmora_log_group/update/" + StringOrEmpty(m.Id),
          .fingerprint = velmoraclient::Fingerprint(
              {StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description)},
              {Extra("retention_days", m.RetentionDays), Extra("emf_enabled", m.EmfEnabled),
               Extra("tags", m.Tags, common::TagsFingerprint(m.Tags))})};
}

namespace {

class logGroupResource final : public resource::Resource, public resource::ResourceWithImportState {
 public:
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_log_group";
  }

  void Schema(const base::Context& ctx, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = resource_log_group::LogGroupResourceSchema(ctx);
    resp.schema.markdown_description = std::string(kLogGroupMarkdownDescription);
  }

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
    logger_ = req.logger;
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    LogGroupModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const gen::CreateLogGroupRequest body = buildLogGroupCreateBody(model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectId.ValueString();
    const auto got = common::CreateUnderKey(
        *client, logger_, createCall("velmora_log_group create", "log group", logGroupCreateIdempotency(model)),
        [&](const gen::RequestEditorFn& editor) {
          return client->observability->CreateLogGroupWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateLogGroupResponse::JSON201,
        common::ReadBackBy(*client, &gen::LogGroup::Id, [&](const std::string& id) {
          return client->observability->GetLogGroupWithResponse(ctx, project, id);
        }));
    common::WriteCreated(ctx, resp, "Create log group", model, got,
                         syncLogGroupState);
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    common::ReadResource<LogGroupModel>(
        ctx, req, resp, client, "Read log group", syncLogGroupState, [&](const LogGroupModel& m) {
          return client->observability->GetLogGroupWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
        });
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    LogGroupModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const gen::UpdateLogGroupRequest body = buildLogGroupUpdateBody(model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectId.ValueString();
    const std::string id = model.Id.ValueString();
    auto [group, error] = updateAtRevision<gen::LogGroup>(
        *client, logger_, "velmora_log_group update", logGroupUpdateIdempotency(model),
        [&] { return client->observability->GetLogGroupWithResponse(ctx, project, id); },
        [&](const gen::RequestEditorFn& editor) {
          return client->observability->UpdateLogGroupWithResponse(ctx, project, id, body, {editor});
        });
    if (!group) {
      resp.diagnostics.AddError("Update log group", error);
      return;
    }
    syncLogGroupState(ctx, model, *group, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    common::DeleteResource<LogGroupModel>(
        req, resp, client, "Delete log group", [&](const LogGroupModel& m) {
          return client->observability->DeleteLogGroupWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
        });
  }

  void ImportState(const base::Context&, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    importProjectScoped(req, resp, "Import log group", "logGroupId");
  }

 private:
  std::shared_ptr<const common::clientAPI> client;
  const tf::log::Logger* logger_ = nullptr;
};

}  // namespace

std::unique_ptr<resource::Resource> NewLogGroupResource() { return std::make_unique<logGroupResource>(); }

}  // namespace observability
