#include "internal/resources/asg/children.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "api/gen/autoscaling.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/asg/asg.h"
#include "internal/resources/asg/client_api.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/common/answers.h"
#include "internal/velmoraclient/provider_data.h"

namespace asg {

namespace resource = tf::resource;
namespace types = tf::types;
using types::Known;

namespace {

constexpr std::string_view kHookDescription =
    "Manages a lifecycle hook on an auto scaling group (SPEC-028 D-ASG-8): a pause on "
    "`autoscaling:EC2_INSTANCE_LAUNCHING` (`Pending:Wait`) or `autoscaling:EC2_INSTANCE_TERMINATING` "
    "(`Terminating:Wait`) that the instance agent, a user-data script or your CI lifts with "
    "`CompleteLifecycleAction`; a hook nobody answers times out to `default_result`.";

constexpr std::string_view kPolicyDescription =
    "Manages a scaling policy on an auto scaling group (SPEC-028 D-ASG-6): `target_tracking`, `step` or "
    "`scheduled`. The kind-shaped `config` is a JSON document — `jsonencode({...})` in HCL; defaults the platform "
    "fills in (a metric aggregation, the wire form of a metric name) are not reported as drift.";

constexpr std::string_view kConfigDescription =
    "Kind-specific configuration as JSON. target_tracking: `{metricName, targetValue, metricAggregation?, "
    "estimatedInstanceWarmupSeconds?, disableScaleIn?, query?}`; step: `{metricName, adjustmentType, steps: "
    "[{lowerBound?, upperBound?, scalingAdjustment}], cooldownSeconds?}`; scheduled: `{scheduleCron, timeZone?, "
    "minSize?, maxSize?, desiredSize?}`.";

std::string Text(const types::StringValue& v) { return v.IsNull() || v.IsUnknown() ? "" : v.ValueString(); }

tf::tftypes::AttributePath Attr(const char* name) { return tf::tftypes::AttributePath().WithAttributeName(name); }

// The part a hook and a policy share: the address by project, group and
// name, Read's import form, and the delete.
template <typename Model>
struct address {
  std::string project, group, name;
  static address Of(const Model& m) { return {Text(m.ProjectId), Text(m.AutoScalingGroupId), Text(m.Name)}; }
  // The state's address, or the one an imported `id` names (its parts then
  // set in `m`).
  static address ForRead(Model& m) {
    if (auto parts = splitImportID(Text(m.Id), 3)) {
      m.ProjectId = types::StringValue::Known((*parts)[0]);
      m.AutoScalingGroupId = types::StringValue::Known((*parts)[1]);
      m.Name = types::StringValue::Known((*parts)[2]);
    }
    return Of(m);
  }
};

// --- Lifecycle hooks.

void syncHook(hookModel& m, const gen::LifecycleHook& h) {
  m.Id = types::StringValue::Known(h.Id);
  m.AutoScalingGroupId = types::StringValue::Known(h.AutoScalingGroupId);
  m.Name = types::StringValue::Known(h.Name);
  m.Transition = types::StringValue::Known(h.Transition.Value());
  m.DefaultResult = types::StringValue::Known(h.DefaultResult.Value());
  m.HeartbeatTimeoutSeconds = types::Int64Value::Known(h.HeartbeatTimeoutSeconds);
}

class lifecycleHookResource final : public resource::Resource, public resource::ResourceWithImportState {
 public:
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_asg_lifecycle_hook";
  }
  void Schema(const base::Context& ctx, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = lifecycleHookSchema(ctx);
  }
  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    ConfigureClient(req, resp, client);
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    hookModel m;
    resp.diagnostics.Append(req.plan.Get(m));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&m.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    if (!put(ctx, m, "Create", resp.diagnostics)) return;
    resp.diagnostics.Append(resp.state.Set(m));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    hookModel m;
    resp.diagnostics.Append(req.state.Get(m));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const auto at = address<hookModel>::ForRead(m);
    auto answer = client->GetLifecycleHookWithResponse(ctx, at.project, at.group, at.name);
    const auto* got = common::ReadOrRemove(*client, answer, "Read lifecycle hook", resp);
    if (!got) return;
    syncHook(m, *got);
    m.NotificationMetadata = documentAfterRead(m.NotificationMetadata, got->NotificationMetadata);
    resp.diagnostics.Append(resp.state.Set(m));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    hookModel m, prior;
    resp.diagnostics.Append(req.plan.Get(m));
    resp.diagnostics.Append(req.state.Get(prior));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    m.ProjectId = prior.ProjectId;
    m.Id = prior.Id;
    if (!put(ctx, m, "Update", resp.diagnostics)) return;
    resp.diagnostics.Append(resp.state.Set(m));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    hookModel m;
    resp.diagnostics.Append(req.state.Get(m));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const auto at = address<hookModel>::Of(m);
    auto answer = client->DeleteLifecycleHookWithResponse(ctx, at.project, at.group, at.name);
    common::CheckDeleted(*client, answer, "Delete lifecycle hook", resp.diagnostics, common::GoneOrNoContent);
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    resource::ImportStatePassthroughID(ctx, Attr("id"), req, resp);
  }

 private:
  // The PUT of the planned hook; the answer copied in. The planned metadata
  // text stays as written: it is what was sent, and the apply must return it.
  bool put(const base::Context& ctx, hookModel& m, const std::string& verb, tf::diag::Diagnostics& diags) const {
    gen::LifecycleHookPutRequest body;
    body.Transition = gen::LifecycleHookPutRequestTransition(Text(m.Transition));
    if (Known(m.HeartbeatTimeoutSeconds)) body.HeartbeatTimeoutSeconds = m.HeartbeatTimeoutSeconds.ValueInt64();
    if (Known(m.DefaultResult)) body.DefaultResult = gen::LifecycleHookPutRequestDefaultResult(m.DefaultResult.ValueString());
    if (Known(m.NotificationMetadata)) {
      auto doc = gen::ParseJSON(m.NotificationMetadata.ValueString());
      if (!doc) {
        diags.AddAttributeError(Attr("notification_metadata"), "Invalid JSON", doc.error().Text());
        return false;
      }
      if (!doc->IsNull()) body.NotificationMetadata = std::move(*doc);
    }
    const auto at = address<hookModel>::Of(m);
    auto answer = client->PutLifecycleHookWithResponse(ctx, at.project, at.group, at.name, body);
    const auto* got = common::Record(*client, answer, verb + " lifecycle hook", diags);
    if (!got) return false;
    syncHook(m, *got);
    return true;
  }

  std::shared_ptr<const clientAPI> client;
};

// --- Scaling policies.

void syncPolicy(policyModel& m, const gen::ScalingPolicy& p) {
  m.Id = types::StringValue::Known(p.Id);
  m.AutoScalingGroupId = types::StringValue::Known(p.AutoScalingGroupId);
  m.Name = types::StringValue::Known(p.Name);
  m.PolicyKind = types::StringValue::Known(p.PolicyKind.Value());
  m.Enabled = types::BoolValue::Known(p.Enabled);
}

class scalingPolicyResource final : public resource::Resource, public resource::ResourceWithImportState {
 public:
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_asg_scaling_policy";
  }
  void Schema(const base::Context& ctx, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = scalingPolicySchema(ctx);
  }
  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    ConfigureClient(req, resp, client);
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    policyModel m;
    resp.diagnostics.Append(req.plan.Get(m));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&m.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    if (!put(ctx, m, "Create", resp.diagnostics)) return;
    resp.diagnostics.Append(resp.state.Set(m));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    policyModel m;
    resp.diagnostics.Append(req.state.Get(m));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const auto at = address<policyModel>::ForRead(m);
    auto answer = client->GetScalingPolicyWithResponse(ctx, at.project, at.group, at.name);
    const auto* got = common::ReadOrRemove(*client, answer, "Read scaling policy", resp);
    if (!got) return;
    syncPolicy(m, *got);
    const gen::ScalingPolicyConfig& config = got->Config;
    m.Config = documentAfterRead(m.Config, config.IsNull() ? std::nullopt
                                                            : std::optional<gen::JSONValue>(gen::JSONValue::MakeObject(
                                                                  gen::JSONValue::Object(config.begin(), config.end()))));
    if (m.Config.IsNull()) m.Config = types::StringValue::Known("null");
    resp.diagnostics.Append(resp.state.Set(m));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    policyModel m, prior;
    resp.diagnostics.Append(req.plan.Get(m));
    resp.diagnostics.Append(req.state.Get(prior));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    m.ProjectId = prior.ProjectId;
    m.Id = prior.Id;
    if (!put(ctx, m, "Update", resp.diagnostics)) return;
    resp.diagnostics.Append(resp.state.Set(m));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    policyModel m;
    resp.diagnostics.Append(req.state.Get(m));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const auto at = address<policyModel>::Of(m);
    auto answer = client->DeleteScalingPolicyWithResponse(ctx, at.project, at.group, at.name);
    common::CheckDeleted(*client, answer, "Delete scaling policy", resp.diagnostics, common::GoneOrNoContent);
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    resource::ImportStatePassthroughID(ctx, Attr("id"), req, resp);
  }

 private:
  // The PUT of the planned policy; the answer copied in. The planned config
  // text stays as written: it is what was sent, and the apply must return it.
  bool put(const base::Context& ctx, policyModel& m, const std::string& verb, tf::diag::Diagnostics& diags) const {
    gen::ScalingPolicyPutRequest body;
    auto doc = gen::ParseJSON(Text(m.Config));
    if (!doc || !(doc->IsObject() || doc->IsNull())) {
      diags.AddAttributeError(Attr("config"), "Invalid JSON",
                              doc ? "config must be a JSON object, not " + std::string(doc->KindName())
                                  : doc.error().Text());
      return false;
    }
    if (doc->IsObject()) body.Config = gen::ScalingPolicyConfig(gen::ScalingPolicyConfig::Base(doc->AsObject()));
    if (Known(m.Enabled)) body.Enabled = m.Enabled.ValueBool();
    body.PolicyKind = gen::ScalingPolicyPutRequestPolicyKind(Text(m.PolicyKind));
    const auto at = address<policyModel>::Of(m);
    auto answer = client->PutScalingPolicyWithResponse(ctx, at.project, at.group, at.name, body);
    const auto* got = common::Record(*client, answer, verb + " scaling policy", diags);
    if (!got) return false;
    syncPolicy(m, *got);
    return true;
  }

  std::shared_ptr<const clientAPI> client;
};

}  // namespace

tf::schema::Schema lifecycleHookSchema(const base::Context& ctx) {
  tf::schema::Schema s = resource_asg_lifecycle_hook::AsgLifecycleHookResourceSchema(ctx);
  s.markdown_description = std::string(kHookDescription);
  s.attributes.emplace("notification_metadata",
                       tf::schema::StringAttribute({.optional = true,
                                                    .markdown_description =
                                                        "Free-form JSON handed to the caller (`jsonencode({...})`); "
                                                        "the platform does not interpret it."}));
  return s;
}

tf::schema::Schema scalingPolicySchema(const base::Context& ctx) {
  tf::schema::Schema s = resource_asg_scaling_policy::AsgScalingPolicyResourceSchema(ctx);
  s.markdown_description = std::string(kPolicyDescription);
  s.attributes.emplace("config", tf::schema::StringAttribute(
                                     {.required = true, .markdown_description = std::string(kConfigDescription)}));
  return s;
}

std::unique_ptr<resource::Resource> NewLifecycleHookResource() { return std::make_unique<lifecycleHookResource>(); }
std::unique_ptr<resource::Resource> NewScalingPolicyResource() { return std::make_unique<scalingPolicyResource>(); }

}  // namespace asg
