#include "internal/resources/iam/instance_profile.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/gen/identity.api.gen.h"
#include "codegen/generated/resource_iam_instance_profile_api.h"
#include "codegen/generated/resource_iam_oidc_provider_api.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/keep_prior_plan.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/same_members.h"
#include "internal/resources/iam/iam.h"
#include "internal/resources/iam/statements.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace iam {

namespace resource = tf::resource;
namespace types = tf::types;
using velmoraclient::StringOrEmpty;

gen::UpdateInstanceProfileRequest buildInstanceProfileUpdate(const instanceProfileModel& plan,
                                                             const instanceProfileModel& prior) {
  gen::UpdateInstanceProfileRequest body;
  if (StringOrEmpty(plan.DisplayName) != StringOrEmpty(prior.DisplayName)) body.DisplayName = StringOrEmpty(plan.DisplayName);
  if (!plan.Description.IsUnknown() && StringOrEmpty(plan.Description) != StringOrEmpty(prior.Description)) {
    body.Description = StringOrEmpty(plan.Description);
  }
  if (StringOrEmpty(plan.TrustPolicy) != StringOrEmpty(prior.TrustPolicy)) body.TrustPolicy = StringOrEmpty(plan.TrustPolicy);
  if (Known(plan.CredentialTtlSeconds) && !plan.CredentialTtlSeconds.Equal(prior.CredentialTtlSeconds)) {
    body.CredentialTtlSeconds = plan.CredentialTtlSeconds.ValueInt64();
  }
  return body;
}

std::vector<std::string> knownStrings(const types::ListValue& list) {
  std::vector<std::string> out;
  for (const types::AnyValue& e : list.Elements()) {
    if (const auto* s = e.As<types::StringValue>(); s != nullptr && Known(*s)) out.push_back(s->ValueString());
  }
  return out;
}

gen::UpdateOIDCProviderRequest buildOIDCProviderUpdate(const base::Context& ctx, const oidcProviderModel& plan,
                                                       const oidcProviderModel& prior, tf::diag::Diagnostics&) {
  gen::UpdateOIDCProviderRequest body;
  const auto text = [](const types::StringValue& p, const types::StringValue& q, std::optional<std::string>& out) {
    if (StringOrEmpty(p) != StringOrEmpty(q)) out = StringOrEmpty(p);
  };
  text(plan.DisplayName, prior.DisplayName, body.DisplayName);
  text(plan.IssuerUrl, prior.IssuerUrl, body.IssuerUrl);
  text(plan.ClientId, prior.ClientId, body.ClientId);
  text(plan.ClientSecretRef, prior.ClientSecretRef, body.ClientSecretRef);
  if (Known(plan.JitEnabled) && !plan.JitEnabled.Equal(prior.JitEnabled)) body.JitEnabled = plan.JitEnabled.ValueBool();
  if (Known(plan.State) && !plan.State.Equal(prior.State)) {
    body.State = gen::UpdateOIDCProviderRequestState(plan.State.ValueString());
  }
  if (Known(plan.Scopes) && !(Known(prior.Scopes) && common::sameMembers(ctx, plan.Scopes, knownStrings(prior.Scopes)))) {
    body.Scopes = gen::List<std::string>(knownStrings(plan.Scopes));
  }
  return body;
}

void applyAPI(const base::Context& ctx, oidcProviderModel& model, const gen::OIDCProvider& p,
              tf::diag::Diagnostics& diags) {
  resource_iam_oidc_provider::Sync(model, p, diags);
  // The same scopes in another order are the configured ones.
  if (!(Known(model.Scopes) && common::sameMembers(ctx, model.Scopes, p.Scopes))) {
    model.Scopes = common::StringList(p.Scopes);
  }
}

namespace {

// The update of what changed; the create under the profile's own key, the
// read, the delete and the import are the description's.
struct instanceProfileShape : resource_iam_instance_profile::Frame {
  static constexpr const char* kUpdate = "Update instance profile";
  static auto Update(const common::frameTools& t, const base::Context& ctx, const Model& plan, const Model& prior,
                     tf::diag::Diagnostics&) {
    return t.client.identity->UpdateInstanceProfileWithResponse(ctx, plan.ProjectId.ValueString(),
                                                                plan.Id.ValueString(),
                                                                buildInstanceProfileUpdate(plan, prior));
  }
};

using instanceProfileResource = common::resourceFrame<instanceProfileShape>;

// The scopes' copy, the update of what changed and the create (Create
// below); the read's call, the delete and the import are the description's.
struct oidcProviderShape : resource_iam_oidc_provider::Frame {
  static void Sync(const base::Context& c, Model& m, const gen::OIDCProvider& p, tf::diag::Diagnostics& diags) {
    applyAPI(c, m, p, diags);
  }
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static constexpr const char* kUpdate = "Update OIDC provider";
  static auto Update(const common::frameTools& t, const base::Context& ctx, const Model& plan, const Model& prior,
                     tf::diag::Diagnostics& diags) {
    const gen::UpdateOIDCProviderRequest body = buildOIDCProviderUpdate(ctx, plan, prior, diags);
    return t.client.identity->UpdateOIDCProviderWithResponse(ctx, prior.Id.ValueString(), body);
  }
};

class oidcProviderResource final : public common::resourceFrame<oidcProviderShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    oidcProviderModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const oidcProviderModel plan = model;
    const auto got = createOIDCProvider(ctx, *client, logger_, model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const auto sync = [](const base::Context& c, oidcProviderModel& m, const gen::OIDCProvider& p,
                         tf::diag::Diagnostics& diags) {
      // The id first: the provider stays tracked when the rest does not convert.
      m.Id = types::StringValue::Known(p.Id);
      applyAPI(c, m, p, diags);
    };
    if (!common::WriteCreated(ctx, resp, "Create OIDC provider", model, got, sync)) return;
    // The create takes no state: a differing desired one follows as an update.
    if (Known(plan.State) && plan.State.ValueString() != got.object->State.Value()) {
      gen::UpdateOIDCProviderRequest body;
      body.State = gen::UpdateOIDCProviderRequestState(plan.State.ValueString());
      auto answer = client->identity->UpdateOIDCProviderWithResponse(ctx, got.object->Id, body);
      if (const auto* updated = common::Record(*client, answer, "Create OIDC provider", resp.diagnostics)) {
        sync(ctx, model, *updated, resp.diagnostics);
      }
      // The provider exists: when the update fails, it stays tracked, and the error taints it.
      if (resp.diagnostics.HasError()) common::NullUnknowns(model);
      resp.diagnostics.Append(resp.state.Set(model));
    }
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewInstanceProfileResource() {
  return std::make_unique<instanceProfileResource>();
}

std::unique_ptr<resource::Resource> NewOIDCProviderResource() { return std::make_unique<oidcProviderResource>(); }

}  // namespace iam
