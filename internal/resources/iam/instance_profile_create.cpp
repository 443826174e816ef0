// The creates of velmora_iam_instance_profile and velmora_iam_oidc_provider
// under their deterministic keys, in a unit of their own.
#include <string>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/iam/instance_profile.h"

namespace iam {

common::CreatedObject<gen::InstanceProfile> createInstanceProfile(const base::Context& ctx,
                                                                  const common::clientAPI& client,
                                                                  const tf::log::Logger* logger,
                                                                  const instanceProfileModel& m) {
  gen::CreateInstanceProfileRequest body;
  body.Name = m.Name.ValueString();
  body.DisplayName = m.DisplayName.ValueString();
  body.ServiceAccountId = m.ServiceAccountId.ValueString();
  body.TrustPolicy = m.TrustPolicy.ValueString();
  body.Description = common::OptionalString(m.Description);
  body.CredentialTtlSeconds = common::OptionalInt64(m.CredentialTtlSeconds);
  const std::string project = m.ProjectId.ValueString();
  return common::CreateUnderKey(
      client, logger,
      {.what = "velmora_iam_instance_profile create", .key = instanceProfileIdempotency(m),
       .noun = "instance profile"},
      [&](const gen::RequestEditorFn& editor) {
        return client.identity->CreateInstanceProfileWithResponse(ctx, project, body, {editor});
      },
      &gen::CreateInstanceProfileResponse::JSON201,
      common::ReadBackBy(client, &gen::InstanceProfile::Id, [&](const std::string& id) {
        return client.identity->GetInstanceProfileWithResponse(ctx, project, id);
      }));
}

common::CreatedObject<gen::OIDCProvider> createOIDCProvider(const base::Context& ctx, const common::clientAPI& client,
                                                            const tf::log::Logger* logger,
                                                            const oidcProviderModel& m) {
  gen::CreateOIDCProviderRequest body;
  body.Name = m.Name.ValueString();
  body.DisplayName = m.DisplayName.ValueString();
  body.IssuerUrl = m.IssuerUrl.ValueString();
  body.ClientId = m.ClientId.ValueString();
  body.ClientSecretRef = m.ClientSecretRef.ValueString();
  if (Known(m.Scopes)) body.Scopes = gen::List<std::string>(knownStrings(m.Scopes));
  if (Known(m.JitEnabled)) body.JitEnabled = m.JitEnabled.ValueBool();
  return common::CreateUnderKey(
      client, logger,
      {.what = "velmora_iam_oidc_provider create", .key = oidcProviderIdempotency(m), .noun = "OIDC provider"},
      [&](const gen::RequestEditorFn& editor) {
        return client.identity->CreateOIDCProviderWithResponse(ctx, body, {editor});
      },
      &gen::CreateOIDCProviderResponse::JSON201,
      common::ReadBackBy(client, &gen::OIDCProvider::Id, [&](const std::string& id) {
        return client.identity->GetOIDCProviderWithResponse(ctx, id);
      }));
}

}  // namespace iam
