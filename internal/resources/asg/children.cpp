#include "internal/resources/asg/children.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "api/gen/autoscaling.api.gen.h"
#include "api/gen/autoscaling.gen.h"
#include "internal/resources/asg/asg.h"
#include "internal/resources/asg/frame.h"
#include "internal/resources/common/attribute_path.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/velmoraclient/idempotency.h"

namespace asg {

namespace resource = tf::resource;
namespace types = tf::types;
using types::Known;
using velmoraclient::StringOrEmpty;

namespace {

// The address of a hook or a policy: by project, group and name.
template <typename Model>
struct address {
  std::string project, group, name;
  static address Of(const Model& m) {
    return {StringOrEmpty(m.ProjectId), StringOrEmpty(m.AutoScalingGroupId), StringOrEmpty(m.Name)};
  }
};

// `m` with the parts of an imported `id` ("<project>/<group>/<name>") set,
// which a Read then resolves; `m` as it is for any other id.
template <typename Model>
void resolveImported(Model& m) {
  if (auto parts = splitImportID(StringOrEmpty(m.Id), 3)) {
    m.ProjectId = types::StringValue::Known((*parts)[0]);
    m.AutoScalingGroupId = types::StringValue::Known((*parts)[1]);
    m.Name = types::StringValue::Known((*parts)[2]);
  }
}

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
  static constexpr auto Schema = resource_asg_lifecycle_hook::AsgLifecycleHookResourceSchema;

  static std::optional<gen::LifecycleHookPutRequest> Body(const hookModel& m, tf::diag::Diagnostics& diags) {
    gen::LifecycleHookPutRequest body;
    body.Transition = gen::LifecycleHookPutRequestTransition(StringOrEmpty(m.Transition));
    if (Known(m.HeartbeatTimeoutSeconds)) body.HeartbeatTimeoutSeconds = m.HeartbeatTimeoutSeconds.ValueInt64();
    if (Known(m.DefaultResult)) body.DefaultResult = gen::LifecycleHookPutRequestDefaultResult(m.DefaultResult.ValueString());
    if (Known(m.NotificationMetadata)) {
      auto doc = gen::ParseJSON(m.NotificationMetadata.ValueString());
      if (!doc) {
        diags.AddAttributeError(common::Attr("notification_metadata"), "Invalid JSON", doc.error().Text());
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

  using Record = gen::LifecycleHook;
  using PutResponse = gen::PutLifecycleHookResponse;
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
  static constexpr auto Schema = resource_asg_scaling_policy::AsgScalingPolicyResourceSchema;

  static std::optional<gen::ScalingPolicyPutRequest> Body(const policyModel& m, tf::diag::Diagnostics& diags) {
    gen::ScalingPolicyPutRequest body;
    auto doc = gen::ParseJSON(StringOrEmpty(m.Config));
    if (!doc || !(doc->IsObject() || doc->IsNull())) {
      diags.AddAttributeError(common::Attr("config"), "Invalid JSON",
                              doc ? "config must be a JSON object, not " + std::string(doc->KindName())
                                  : doc.error().Text());
      return std::nullopt;
    }
    if (doc->IsObject()) body.Config = gen::ScalingPolicyConfig(gen::ScalingPolicyConfig::Base(doc->AsObject()));
    if (Known(m.Enabled)) body.Enabled = m.Enabled.ValueBool();
    body.PolicyKind = gen::ScalingPolicyPutRequestPolicyKind(StringOrEmpty(m.PolicyKind));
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

  using Record = gen::ScalingPolicy;
  using PutResponse = gen::PutScalingPolicyResponse;
  static constexpr auto kGet = &gen::AutoscalingAPI::GetScalingPolicyWithResponse;
  static constexpr auto kPut = &gen::AutoscalingAPI::PutScalingPolicyWithResponse;
  static constexpr auto kDelete = &gen::AutoscalingAPI::DeleteScalingPolicyWithResponse;
};

// The shape a hook and a policy share, over its `Kind`: the type name
// (`kSuffix`), the schema, the view's GET, PUT and DELETE by address
// (`kGet`, `kPut`, `kDelete`; the PUT answers `PutResponse` with a
// `Record`), the PUT's body from the plan (`Body`: none, with the error
// added, for an input the platform cannot take), the answer copied into the
// model (`Sync`, and `AfterRead` on a Read) and the noun of its errors
// (`kNoun`). Create and Update are both the PUT, under the client's random
// key; the planned document text stays as written: it is what was sent, and
// the apply must return it. The id is passed through on import.
template <typename Kind>
struct childShape {
  using Model = typename Kind::Model;
  static constexpr const char* kTypeSuffix = Kind::kSuffix;
  static tf::schema::Schema Schema(const base::Context& ctx) { return Kind::Schema(ctx); }

  static inline const std::string kRead = "Read " + std::string(Kind::kNoun);
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    Model at = m;
    resolveImported(at);
    const auto where = address<Model>::Of(at);
    return ((*t.client.autoscaling).*Kind::kGet)(ctx, where.project, where.group, where.name, {});
  }
  // The parts of an imported id stay in the state.
  static void Sync(Model& m, const typename Kind::Record& got) {
    resolveImported(m);
    Kind::Sync(m, got);
    Kind::AfterRead(m, got);
  }

  static inline const std::string kDelete = "Delete " + std::string(Kind::kNoun);
  static constexpr auto Gone = common::GoneOrNoContent;
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    const auto where = address<Model>::Of(m);
    return ((*t.client.autoscaling).*Kind::kDelete)(ctx, where.project, where.group, where.name, {});
  }
  static constexpr const char* kImportAttribute = "id";

  static inline const std::string kCreate = "Create " + std::string(Kind::kNoun);
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<typename Kind::Record> Create(const common::frameTools& t, const base::Context& ctx,
                                                             Model& m, tf::diag::Diagnostics& diags) {
    auto body = Kind::Body(m, diags);
    if (!body) return {};
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = std::string("velmora").append(Kind::kSuffix).append(" create"),
         .noun = Kind::kNoun,
         .keyed = common::KeyChoice::kClientRandom},
        [&](const gen::RequestEditorFn& editor) { return put(t, ctx, m, *body, {editor}); },
        &Kind::PutResponse::JSON200, common::kAsAnswered);
  }
  static constexpr auto SyncCreated = Kind::Sync;

  static inline const std::string kUpdate = "Update " + std::string(Kind::kNoun);
  static base::Result<typename Kind::PutResponse> Update(const common::frameTools& t, const base::Context& ctx,
                                                         const Model& plan, const Model& prior,
                                                         tf::diag::Diagnostics& diags) {
    auto body = Kind::Body(plan, diags);
    if (!body) return base::Fail("the body does not convert");
    // The object stays where the state has it.
    Model at = plan;
    at.ProjectId = prior.ProjectId;
    return put(t, ctx, at, *body, {});
  }
  static constexpr auto SyncUpdated = Kind::Sync;

 private:
  template <typename Body>
  static base::Result<typename Kind::PutResponse> put(const common::frameTools& t, const base::Context& ctx,
                                                      const Model& m, const Body& body,
                                                      const gen::RequestEditorFns& editors) {
    const auto where = address<Model>::Of(m);
    return ((*t.client.autoscaling).*Kind::kPut)(ctx, where.project, where.group, where.name, body, editors);
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewLifecycleHookResource() {
  return std::make_unique<common::resourceFrame<childShape<hookKind>>>();
}
std::unique_ptr<resource::Resource> NewScalingPolicyResource() {
  return std::make_unique<common::resourceFrame<childShape<policyKind>>>();
}

}  // namespace asg
