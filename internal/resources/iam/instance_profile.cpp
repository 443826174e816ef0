#include "internal/resources/iam/instance_profile.h"

#include <string>
#include <vector>

#include "api/gen/identity.api.gen.h"
#include "codegen/generated/resource_iam_oidc_provider_api.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/same_members.h"
#include "internal/velmoraclient/idempotency.h"

namespace iam {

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

void syncOIDCProvider(const base::Context& ctx, oidcProviderModel& model, const gen::OIDCProvider& p,
                      tf::diag::Diagnostics& diags) {
  resource_iam_oidc_provider::Sync(model, p, diags);
  // The same scopes in another order are the configured ones.
  if (!(Known(model.Scopes) && common::sameMembers(ctx, model.Scopes, p.Scopes))) {
    model.Scopes = common::StringList(p.Scopes);
  }
}

base::Result<gen::UpdateInstanceProfileResponse> updateInstanceProfile(const common::frameTools& t,
                                                                       const base::Context& ctx,
                                                                       const instanceProfileModel& plan,
                                                                       const instanceProfileModel& prior,
                                                                       tf::diag::Diagnostics&) {
  return t.client.identity->UpdateInstanceProfileWithResponse(ctx, plan.ProjectId.ValueString(), plan.Id.ValueString(),
                                                              buildInstanceProfileUpdate(plan, prior));
}

void syncCreatedOIDCProvider(const base::Context& ctx, oidcProviderModel& model, const gen::OIDCProvider& provider,
                             tf::diag::Diagnostics& diags) {
  // The id first: the provider stays tracked when the rest does not convert.
  model.Id = types::StringValue::Known(provider.Id);
  syncOIDCProvider(ctx, model, provider, diags);
}

base::Result<gen::UpdateOIDCProviderResponse> updateOIDCProvider(const common::frameTools& t, const base::Context& ctx,
                                                                 const oidcProviderModel& plan,
                                                                 const oidcProviderModel& prior,
                                                                 tf::diag::Diagnostics& diags) {
  const gen::UpdateOIDCProviderRequest body = buildOIDCProviderUpdate(ctx, plan, prior, diags);
  return t.client.identity->UpdateOIDCProviderWithResponse(ctx, prior.Id.ValueString(), body);
}

}  // namespace iam
