#include "internal/resources/lb/load_balancer.h"

#include <optional>
#include <string>
#include <utility>

#include "api/gen/loadbalancing.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/keep_prior_plan.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/list_text.h"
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

constexpr std::string_view kLoadBalancerMarkdownDescription =
    "A load balancer of a project. A load balancer is immutable once created: it changes through its "
    "listeners, target groups and replicas, so a change of any argument but `security_group_ids` forces "
    "replacement. `security_group_ids` alone is changed in place. Listeners, rules and target groups are separate "
    "resources (`velmora_lb_listener`, `velmora_target_group`).\n\n"
    "The create does not wait for the load balancer to become active: `state` and `state_reason` report what the "
    "platform says, and later reads refresh them.";

}  // namespace

gen::CreateLoadBalancerRequest buildLoadBalancerCreateBody(const base::Context& ctx, const LoadBalancerModel& m,
                                                           tf::diag::Diagnostics& diags) {
  gen::CreateLoadBalancerRequest body;
  body.Name = m.Name.ValueString();
  body.VpcId = m.VpcId.ValueString();
  body.Scheme = gen::CreateLoadBalancerRequestScheme(m.Scheme.ValueString());
  body.Description = common::OptionalString(m.Description);
  body.DisplayName = common::OptionalString(m.DisplayName);
  body.Region = common::OptionalString(m.Region);
  if (auto type = common::OptionalString(m.Type)) body.Type = gen::CreateLoadBalancerRequestType(*type);
  if (auto [subnets, ok] = stringList(ctx, m.SubnetIds, diags); ok) {
    body.SubnetIds = gen::List<std::string>(std::move(subnets));
  }
  if (auto [groups, ok] = stringList(ctx, m.SecurityGroupIds, diags); ok) {
    body.SecurityGroupIds = gen::List<std::string>(std::move(groups));
  }
  return body;
}

tf::diag::Diagnostics syncLBState(const base::Context& ctx, LoadBalancerModel& m, const gen::LoadBalancer& lb) {
  tf::diag::Diagnostics diags;
  m.Id = types::StringValue::Known(lb.Id);
  m.ProjectId = types::StringValue::Known(lb.ProjectId);
  m.Name = types::StringValue::Known(lb.Name);
  m.DisplayName = common::StringKeepingEmpty(m.DisplayName, lb.DisplayName);
  m.Description = common::StringKeepingEmpty(m.Description, lb.Description);
  m.Type = types::StringValue::Known(std::string(lb.Type.Value()));
  m.Scheme = types::StringValue::Known(std::string(lb.Scheme.Value()));
  m.Region = common::NullableString(lb.Region);
  m.VpcId = types::StringValue::Known(lb.VpcId);
  m.FloatingIpId = common::NullableString(lb.FloatingIpId);
  m.InternalIp = common::NullableString(lb.InternalIp);
  m.DnsName = types::StringValue::Known(lb.DnsName);
  m.OwnedBy = ownedBy<resource_load_balancer::OwnedByValue>(lb.OwnedBy, resource_load_balancer::NewOwnedByValueMust);
  m.DnsPublished = common::NullableBool(lb.DnsPublished);
  m.State = types::StringValue::Known(lb.State);
  m.StateReason = common::NullableString(lb.StateReason);
  m.DataplaneIsolation =
      lb.DataplaneIsolation ? types::StringValue::Known(std::string(lb.DataplaneIsolation->Value())) : types::StringValue::Null();
  keepOrderedList(ctx, m.SubnetIds, lb.SubnetIds ? &*lb.SubnetIds : nullptr, diags);
  keepOrderedList(ctx, m.SecurityGroupIds, lb.SecurityGroupIds ? &*lb.SecurityGroupIds : nullptr, diags);
  return diags;
}

common::IdempotencyInputs loadBalancerCreateIdempotency(const LoadBalancerModel& m) {
  using velmoraclient::Extra;
  using velmoraclient::StringOrEmpty;
  const std::string name = StringOrEmpty(m.Name);
  return {
      .scope = "velmora_load_balancer/" + StringOrEmpty(m.ProjectId) + "/" + name,
      .fingerprint = velmoraclient::Fingerprint(
          {name, StringOrEmpty(m.VpcId), StringOrEmpty(m.Scheme)},
          {Extra("description", m.Description), Extra("display_name", m.DisplayName), Extra("region", m.Region),
           Extra("type", m.Type), Extra("subnet_ids", m.SubnetIds, common::ListText(m.SubnetIds))}),
  };
}

namespace {

class loadBalancerResource final : public resource::Resource,
                                   public resource::ResourceWithImportState,
                                   public common::ModifyPlanKeepingPrior {
 public:
  loadBalancerResource() = default;
  explicit loadBalancerResource(std::shared_ptr<const common::clientAPI> c) : client(std::move(c)) {}

  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_load_balancer";
  }

  void Schema(const base::Context& ctx, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = resource_load_balancer::LoadBalancerResourceSchema(ctx);
    resp.schema.markdown_description = std::string(kLoadBalancerMarkdownDescription);
  }

  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
    logger_ = req.logger;
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    LoadBalancerModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::CreateLoadBalancerRequest body = buildLoadBalancerCreateBody(ctx, model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectId.ValueString();
    const auto got = common::CreateUnderKey(
        *client, logger_,
        createCall("velmora_load_balancer create", "load balancer", loadBalancerCreateIdempotency(model), 202),
        [&](const gen::RequestEditorFn& e) {
          return client->loadbalancing->CreateLoadBalancerWithResponse(ctx, project, body, {e});
        },
        &gen::CreateLoadBalancerResponse::JSON202,
        common::KeepingTheAnswer(common::ReadBackBy(*client, &gen::LoadBalancer::Id, [&](const std::string& id) {
          return client->loadbalancing->GetLoadBalancerWithResponse(ctx, project, id);
        })));
    common::WriteCreated(ctx, resp, "Create load balancer", model, got,
                         [](const base::Context& c, LoadBalancerModel& m, const gen::LoadBalancer& made,
                            tf::diag::Diagnostics& diags) { diags.Append(syncLBState(c, m, made)); });
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    common::ReadResource<LoadBalancerModel>(
        ctx, req, resp, client, "Read load balancer",
        [](const base::Context& c, LoadBalancerModel& m, const gen::LoadBalancer& got, tf::diag::Diagnostics& diags) {
          diags.Append(syncLBState(c, m, got));
        },
        [&](const LoadBalancerModel& m) {
          return client->loadbalancing->GetLoadBalancerWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
        });
  }

  // Reached only for security_group_ids, the one input that does not
  // replace the load balancer: the PATCH sends the planned list (an empty
  // one removes every group) and its answer becomes the state. The PATCH
  // carries the client's random key: the same change sent twice is
  // harmless.
  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    LoadBalancerModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    gen::UpdateLoadBalancerRequest body;
    auto [groups, ok] = stringList(ctx, model.SecurityGroupIds, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    if (ok) body.SecurityGroupIds = gen::List<std::string>(std::move(groups));
    auto answer = client->loadbalancing->UpdateLoadBalancerWithResponse(ctx, model.ProjectId.ValueString(),
                                                                        model.Id.ValueString(),
                                                                        body);
    const auto* got = common::Record(*client, answer, "Update load balancer", resp.diagnostics);
    if (!got) return;
    resp.diagnostics.Append(syncLBState(ctx, model, *got));
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    common::DeleteResource<LoadBalancerModel>(
        req, resp, client, "Delete load balancer", [&](const LoadBalancerModel& m) {
          return client->loadbalancing->DeleteLoadBalancerWithResponse(ctx, m.ProjectId.ValueString(),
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

std::unique_ptr<resource::Resource> NewLoadBalancerResource() { return std::make_unique<loadBalancerResource>(); }

std::unique_ptr<resource::Resource> NewLoadBalancerResourceForTest(std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<loadBalancerResource>(std::move(client));
}

}  // namespace lb
