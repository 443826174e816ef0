// The create of velmora_iam_oidc_provider under its deterministic key and
// the update of its state that follows it, in a unit of its own.
#include <string>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "codegen/generated/resource_iam_oidc_provider_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/iam/instance_profile.h"

namespace iam {

common::CreatedObject<gen::OIDCProvider> createOIDCProvider(const common::frameTools& t, const base::Context& ctx,
                                                            oidcProviderModel& m, tf::diag::Diagnostics& diags) {
  gen::CreateOIDCProviderRequest body = resource_iam_oidc_provider::CreateBody(m, diags);
  if (diags.HasError()) return {};
  // The known scopes only: an element left null is not sent.
  if (Known(m.Scopes)) body.Scopes = gen::List<std::string>(knownStrings(m.Scopes));
  common::CreatedObject<gen::OIDCProvider> got = common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_iam_oidc_provider create", .key = resource_iam_oidc_provider::CreateKey(m), .noun = "OIDC provider"},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.identity->CreateOIDCProviderWithResponse(ctx, body, {editor});
      },
      &gen::CreateOIDCProviderResponse::JSON201,
      common::ReadBackBy(t.client, &gen::OIDCProvider::Id, [&](const std::string& id) {
        return t.client.identity->GetOIDCProviderWithResponse(ctx, id);
      }));
  // The create takes no state: a differing desired one follows as an update,
  // once the provider is made and its answer converts.
  if (!got.object || !got.error.empty() || !Known(m.State) || m.State.ValueString() == got.object->State.Value()) {
    return got;
  }
  const oidcProviderModel plan = m;
  tf::diag::Diagnostics created;
  syncCreatedOIDCProvider(ctx, m, *got.object, created);
  if (created.HasError()) {
    // Written as it is, with the error of its copy.
    m = plan;
    return got;
  }
  gen::UpdateOIDCProviderRequest state;
  state.State = gen::UpdateOIDCProviderRequestState(plan.State.ValueString());
  auto answer = t.client.identity->UpdateOIDCProviderWithResponse(ctx, got.object->Id, state);
  tf::diag::Diagnostics failed;
  if (const auto* updated = common::Record(t.client, answer, "Create OIDC provider", failed)) {
    // Copied over the created provider's copy, as the answer that followed it.
    diags.Append(created);
    got.object = *updated;
    return got;
  }
  // The provider exists: when the update fails, it stays tracked, and the error taints it.
  m = plan;
  got.error = failed[0].detail;
  return got;
}

}  // namespace iam
