#include "internal/resources/asg/children.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "api/gen/autoscaling.api.gen.h"
#include "api/gen/autoscaling.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/asg/asg.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/read_delete.h"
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

std::string ChildText(const types::StringValue& v) { return v.IsNull() || v.IsUnknown() ? "" : v.ValueString(); }

tf::tftypes::AttributePath Attr(const char* name) { return tf::tftypes::AttributePath().WithAttributeName(name); }

// The address of a hook or a policy: by project, group and name, and Read's
// import form.
template <typename Model>
struct address {
  std::string project, group, name;
  static address Of(const Model& m) { return {ChildText(m.ProjectId), ChildText(m.AutoScalingGroupId), ChildText(m.Name)}; }
  // The state's address, or the one an imported `id` names (its parts then
  // set in `m`).
  static address ForRead(Model& m) {
    if (auto parts = splitImportID(ChildText(m.Id), 3)) {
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

struct hookKind {
  using Model = hookModel;
  static constexpr const char* kSuffix = "_asg_lifecycle_hook";
  static constexpr const char* kNoun = "lifecycle hook";
  static tf::schema::Schema Schema(const base::Context& ctx) { return lifecycleHookSchema(ctx); }

  static std::optional<gen::LifecycleHookPutRequest> Body(const hookModel& m, tf::diag::Diagnostics& diags) {
    gen::LifecycleHookPutRequest body;
    body.Transition = gen::LifecycleHookPutRequestTransition(ChildText(m.Transition));
    if (Known(m.HeartbeatTimeoutSeconds)) body.HeartbeatTimeoutSeconds = m.HeartbeatTimeoutSeconds.ValueInt64();
    if (Known(m.DefaultResult)) body.DefaultResult = gen::LifecycleHookPutRequestDefaultResult(m.DefaultResult.ValueString());
    if (Known(m.NotificationMetadata)) {
      auto doc = gen::ParseJSON(m.NotificationMetadata.ValueString());
      if (!doc) {
        diags.AddAttributeError(Attr("notification_metadata"), "Invalid JSON", doc.error().Text());
        return std::nullopt;
      }
      if (!doc->IsNull()) body.NotificationMetadata = std::move(*doc);
    }
    return body;
  }

  static void Sync(hookModel& m, const gen::LifecycleHook& h) { syncHook(m, h); }
  static void AfterRead(hookModel& m, const gen::LifecycleHook& h) {
    m.NotificationMetadata = documentAfterRead(m.NotificationMetadata, h.NotificationMetadata);
  }

  static constexpr auto kGet = &gen::AutoscalingAPI::GetLifecycleHookWithResponse;
  static constexpr auto kPut = &gen::AutoscalingAPI::PutLifecycleHookWithResponse;
  static constexpr auto kDelete = &gen::AutoscalingAPI::DeleteLifecycleHookWithResponse;
};

// --- Scaling policies.

void syncPolicy(policyModel& m, const gen::ScalingPolicy& p) {
  m.Id = types::StringValue::Known(p.Id);
  m.AutoScalingGroupId = types::StringValue::Known(p.AutoScalingGroupId);
  m.Name = types::StringValue::Known(p.Name);
  m.PolicyKind = types::StringValue::Known(p.PolicyKind.Value());
  m.Enabled = types::BoolValue::Known(p.Enabled);
}

struct policyKind {
  using Model = policyModel;
  static constexpr const char* kSuffix = "_asg_scaling_policy";
  static constexpr const char* kNoun = "scaling policy";
  static tf::schema::Schema Schema(const base::Context& ctx) { return scalingPolicySchema(ctx); }

  static std::optional<gen::ScalingPolicyPutRequest> Body(const policyModel& m, tf::diag::Diagnostics& diags) {
    gen::ScalingPolicyPutRequest body;
    auto doc = gen::ParseJSON(ChildText(m.Config));
    if (!doc || !(doc->IsObject() || doc->IsNull())) {
      diags.AddAttributeError(Attr("config"), "Invalid JSON",
                              doc ? "config must be a JSON object, not " + std::string(doc->KindName())
                                  : doc.error().Text());
      return std::nullopt;
    }
    if (doc->IsObject()) body.Config = gen::ScalingPolicyConfig(gen::ScalingPolicyConfig::Base(doc->AsObject()));
    if (Known(m.Enabled)) body.Enabled = m.Enabled.ValueBool();
    body.PolicyKind = gen::ScalingPolicyPutRequestPolicyKind(ChildText(m.PolicyKind));
    return body;
  }

  static void Sync(policyModel& m, const gen::ScalingPolicy& p) { syncPolicy(m, p); }
  static void AfterRead(policyModel& m, const gen::ScalingPolicy& p) {
    const gen::ScalingPolicyConfig& config = p.Config;
    m.Config = documentAfterRead(m.Config, config.IsNull() ? std::nullopt
                                                            : std::optional<gen::JSONValue>(gen::JSONValue::MakeObject(
                                                                  gen::JSONValue::Object(config.begin(), config.end()))));
    if (m.Config.IsNull()) m.Config = types::StringValue::Known("null");
  }

  static constexpr auto kGet = &gen::AutoscalingAPI::GetScalingPolicyWithResponse;
  static constexpr auto kPut = &gen::AutoscalingAPI::PutScalingPolicyWithResponse;
  static constexpr auto kDelete = &gen::AutoscalingAPI::DeleteScalingPolicyWithResponse;
};

// The resource a hook and a policy share, over its `Kind`: the type name
// (`kSuffix`), the schema, the view's GET, PUT and DELETE by address
// (`kGet`, `kPut`, `kDelete`), the PUT's body from the plan (`Body`: none,
// with the error added, for an input the platform cannot take), the answer
// copied into the model (`Sync`, and `AfterRead` on a Read) and the noun of
// its errors (`kNoun`). Create and Update are both the PUT; the id is
// passed through on import.
template <typename Kind>
class childResource final : public resource::Resource, public resource::ResourceWithImportState {
  using Model = typename Kind::Model;

 public:
  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + Kind::kSuffix;
  }
  void Schema(const base::Context& ctx, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = Kind::Schema(ctx);
  }
  void Configure(const base::Context&, const resource::ConfigureRequest& req,
                 resource::ConfigureResponse& resp) override {
    common::ConfigureClient(req, resp, client);
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    Model m;
    resp.diagnostics.Append(req.plan.Get(m));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&m.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    if (!put(ctx, m, "Create", resp.diagnostics)) return;
    resp.diagnostics.Append(resp.state.Set(m));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    Model m;
    resp.diagnostics.Append(req.state.Get(m));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const auto at = address<Model>::ForRead(m);
    auto answer = ((*client->autoscaling).*Kind::kGet)(ctx, at.project, at.group, at.name, {});
    const auto* got = common::ReadOrRemove(*client, answer, "Read " + std::string(Kind::kNoun), resp);
    if (!got) return;
    Kind::Sync(m, *got);
    Kind::AfterRead(m, *got);
    resp.diagnostics.Append(resp.state.Set(m));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    Model m, prior;
    resp.diagnostics.Append(req.plan.Get(m));
    resp.diagnostics.Append(req.state.Get(prior));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    m.ProjectId = prior.ProjectId;
    m.Id = prior.Id;
    if (!put(ctx, m, "Update", resp.diagnostics)) return;
    resp.diagnostics.Append(resp.state.Set(m));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    common::DeleteResource<Model>(
        req, resp, client, "Delete " + std::string(Kind::kNoun),
        [&](const Model& m) {
          const auto at = address<Model>::Of(m);
          return ((*client->autoscaling).*Kind::kDelete)(ctx, at.project, at.group, at.name, {});
        },
        common::GoneOrNoContent);
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    resource::ImportStatePassthroughID(ctx, Attr("id"), req, resp);
  }

 private:
  // The PUT of the planned object; the answer copied in. The planned
  // document text stays as written: it is what was sent, and the apply must
  // return it.
  bool put(const base::Context& ctx, Model& m, const std::string& verb, tf::diag::Diagnostics& diags) const {
    auto body = Kind::Body(m, diags);
    if (!body) return false;
    const auto at = address<Model>::Of(m);
    auto answer = ((*client->autoscaling).*Kind::kPut)(ctx, at.project, at.group, at.name, *body, {});
    const auto* got = common::Record(*client, answer, verb + " " + Kind::kNoun, diags);
    if (!got) return false;
    Kind::Sync(m, *got);
    return true;
  }

  std::shared_ptr<const common::clientAPI> client;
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

std::unique_ptr<resource::Resource> NewLifecycleHookResource() { return std::make_unique<childResource<hookKind>>(); }
std::unique_ptr<resource::Resource> NewScalingPolicyResource() { return std::make_unique<childResource<policyKind>>(); }

}  // namespace asg
