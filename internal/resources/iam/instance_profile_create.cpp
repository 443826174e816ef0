// The creates of velmora_iam_instance_profile and velmora_iam_oidc_provider
// under their deterministic keys, in a unit of their own.
#include <string>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/created_read_back.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/iam/instance_profile.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/replay.h"

namespace iam {

common::CreatedObject<gen::InstanceProfile> createInstanceProfile(const base::Context& ctx,
                                                                  const common::clientAPI& client,
                                                                  const tf::log::Logger* logger,
                                                                  const instanceProfileModel& m) {
  gen::CreateInstanceProfileRequest body;
  body.Name = m.Name.ValueString();
  body.DisplayName = m.DisplayName.ValueString();
  body.ServiceAccountId = m.ServiceAccountID.ValueString();
  body.TrustPolicy = m.TrustPolicy.ValueString();
  body.Description = common::OptionalString(m.Description);
  body.CredentialTtlSeconds = common::OptionalInt64(m.CredentialTTLSeconds);
  const IdempotencyInputs key = instanceProfileIdempotency(m);
  const std::string project = m.ProjectID.ValueString();
  return velmoraclient::SendIdempotent(
      {.what = "velmora_iam_instance_profile create", .scope = key.scope, .fingerprint = key.fingerprint,
       .revision = {}},
      logger,
      [&](const gen::RequestEditorFn& editor) {
        return common::CreateThenReadBack(
            client, "instance profile",
            [&] { return client.identity->CreateInstanceProfileWithResponse(ctx, project, body, {editor}); },
            &gen::CreateInstanceProfileResponse::JSON201, &gen::InstanceProfile::Id,
            [&](const std::string& id) { return client.identity->GetInstanceProfileWithResponse(ctx, project, id); },
            &gen::GetInstanceProfileResponse::JSON200);
      },
      common::JudgeCreated<gen::InstanceProfile>);
}

common::CreatedObject<gen::OIDCProvider> createOIDCProvider(const base::Context& ctx, const common::clientAPI& client,
                                                            const tf::log::Logger* logger,
                                                            const oidcProviderModel& m) {
  gen::CreateOIDCProviderRequest body;
  body.Name = m.Name.ValueString();
  body.DisplayName = m.DisplayName.ValueString();
  body.IssuerUrl = m.IssuerURL.ValueString();
  body.ClientId = m.ClientID.ValueString();
  body.ClientSecretRef = m.ClientSecretRef.ValueString();
  if (Known(m.Scopes)) body.Scopes = gen::List<std::string>(knownStrings(m.Scopes));
  if (Known(m.JITEnabled)) body.JitEnabled = m.JITEnabled.ValueBool();
  const IdempotencyInputs key = oidcProviderIdempotency(m);
  return velmoraclient::SendIdempotent(
      {.what = "velmora_iam_oidc_provider create", .scope = key.scope, .fingerprint = key.fingerprint,
       .revision = {}},
      logger,
      [&](const gen::RequestEditorFn& editor) {
        return common::CreateThenReadBack(
            client, "OIDC provider", [&] {
              return client.identity->CreateOIDCProviderWithResponse(ctx, body, {editor});
            },
            &gen::CreateOIDCProviderResponse::JSON201, &gen::OIDCProvider::Id,
            [&](const std::string& id) { return client.identity->GetOIDCProviderWithResponse(ctx, id); },
            &gen::GetOIDCProviderResponse::JSON200);
      },
      common::JudgeCreated<gen::OIDCProvider>);
}

}  // namespace iam
