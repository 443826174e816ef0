#include "internal/resources/lb/target_group.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/gen/loadbalancing.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/lb/create_call.h"
#include "internal/resources/lb/lb.h"
#include "internal/resources/lb/values.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay.h"

namespace lb {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

constexpr std::string_view kTargetGroupMarkdownDescription =
    "A target group of a project: a named set of targets in one VPC that receives traffic on one port and "
    "protocol. Listeners forward to target groups; targets are registered with `velmora_lb_target`.\n\n"
    "Only `display_name` changes in place; `name`, `port`, `protocol`, `target_type`, `vpc_id` and `project_id` "
    "force replacement. The health check, stickiness and target membership are not managed here but through the "
    "platform's API or command-line tool.";

}  // namespace

gen::CreateTargetGroupRequest buildTargetGroupCreateBody(const TargetGroupModel& m) {
  gen::CreateTargetGroupRequest body;
  body.Name = m.Name.ValueString();
  body.VpcId = m.VpcId.ValueString();
  body.Port = m.Port.ValueInt64();
  body.TargetType = gen::CreateTargetGroupRequestTargetType(m.TargetType.ValueString());
  body.DisplayName = common::OptionalString(m.DisplayName);
  body.Protocol = common::OptionalString(m.Protocol);
  return body;
}

void syncTGState(TargetGroupModel& m, const gen::TargetGroup& tg) {
  m.Id = types::StringValue::Known(tg.Id);
  m.ProjectId = types::StringValue::Known(tg.ProjectId);
  m.Name = types::StringValue::Known(tg.Name);
  m.DisplayName = common::StringKeepingEmpty(m.DisplayName, tg.DisplayName);
  m.Description = common::NullableString(tg.Description);
  m.VpcId = types::StringValue::Known(tg.VpcId);
  m.Port = types::Int64Value::Known(tg.Port);
  m.Protocol = types::StringValue::Known(tg.Protocol);
  m.TargetType = types::StringValue::Known(std::string(tg.TargetType.Value()));
  m.State = types::StringValue::Known(tg.State);
  m.OwnedBy = ownedBy<resource_target_group::OwnedByValue>(tg.OwnedBy, resource_target_group::NewOwnedByValueMust);
  m.BalanceMode = common::NullableString(tg.BalanceMode);
  m.DeregistrationDelaySeconds = common::NullableInt64(tg.DeregistrationDelaySeconds);
  std::vector<types::AnyValue> groups;
  if (tg.AutoScalingGroupIds) {
    for (auto& v : stringValues(*tg.AutoScalingGroupIds)) groups.emplace_back(std::move(v));
  }
  m.AutoScalingGroupIds = types::ListValue::Must(types::StringType(), std::move(groups));
}

common::IdempotencyInputs targetGroupCreateIdempotency(const TargetGroupModel& m) {
  using velmoraclient::StringOrEmpty;
  const std::string name = StringOrEmpty(m.Name);
  return {
      .scope = "velmora_target_group/" + StringOrEmpty(m.ProjectId) + "/" + name,
      .fingerprint = velmoraclient::Fingerprint(
          {name, StringOrEmpty(m.VpcId), velmoraclient::Int64OrZero(m.Port), StringOrEmpty(m.TargetType)},
          {velmoraclient::Extra("protocol", m.Protocol)}),
  };
}

namespace {

class targetGroupResource final : public resource::Resource, public resource::ResourceWithImportState {
 public:
  targetGroupResource() = default;
  explicit targetGroupResource(std::shared_ptr<const common::clientAPI> c) : client(std::move(c)) {}

  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_target_group";
  }

  void Schema(const base::Context& ctx, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = resource_target_group::TargetGroupResourceSchema(ctx);
    resp.schema.markdown_description = std::string(kTargetGroupMarkdownDescription);
  }

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
    logger_ = req.logger;
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    TargetGroupModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const gen::CreateTargetGroupRequest body = buildTargetGroupCreateBody(model);
    const std::string project = model.ProjectId.ValueString();
    const auto got = common::CreateUnderKey(
        *client, logger_,
        createCall("velmora_target_group create", "target group", targetGroupCreateIdempotency(model), 201),
        [&](const gen::RequestEditorFn& e) {
          return client->loadbalancing->CreateTargetGroupWithResponse(ctx, project, body, {e});
        },
        &gen::CreateTargetGroupResponse::JSON201,
        common::KeepingTheAnswer(common::ReadBackBy(*client, &gen::TargetGroup::Id, [&](const std::string& id) {
          return client->loadbalancing->GetTargetGroupWithResponse(ctx, project, id);
        })));
    common::WriteCreated(ctx, resp, "Create target group", model, got,
                         syncTGState);
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    common::ReadResource<TargetGroupModel>(
        ctx, req, resp, client, "Read target group", syncTGState, [&](const TargetGroupModel& m) {
          return client->loadbalancing->GetTargetGroupWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
        });
  }

  // Reached for display_name, the one input that changes in place; the
  // PATCH carries the client's random key.
  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    TargetGroupModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    gen::UpdateTargetGroupRequest body;
    body.DisplayName = common::OptionalString(model.DisplayName);
    auto answer =
        client->loadbalancing->UpdateTargetGroupWithResponse(ctx, model.ProjectId.ValueString(), model.Id.ValueString(),
                                                             body);
    const auto* got = common::Record(*client, answer, "Update target group", resp.diagnostics);
    if (!got) return;
    syncTGState(model, *got);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    common::DeleteResource<TargetGroupModel>(
        req, resp, client, "Delete target group", [&](const TargetGroupModel& m) {
          return client->loadbalancing->DeleteTargetGroupWithResponse(ctx, m.ProjectId.ValueString(),
                                                                      m.Id.ValueString(), nullptr);
        });
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    projectscope::ImportComposite(ctx, req, resp, client ? client->DefaultProject() : std::string(), {"id"});
  }

 private:
  std::shared_ptr<const common::clientAPI> client;
  const tf::log::Logger* logger_ = nullptr;
};

}  // namespace

std::unique_ptr<resource::Resource> NewTargetGroupResource() { return std::make_unique<targetGroupResource>(); }

std::unique_ptr<resource::Resource> NewTargetGroupResourceForTest(std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<targetGroupResource>(std::move(client));
}

}  // namespace lb
