// The create of velmora_iam_oidc_provider under its deterministic key, in a
// unit of its own.
#include <string>

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "codegen/generated/resource_iam_oidc_provider_api.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/iam/instance_profile.h"

namespace iam {

common::CreatedObject<gen::OIDCProvider> createOIDCProvider(const base::Context& ctx, const common::clientAPI& client,
                                                            const tf::log::Logger* logger,
                                                            const oidcProviderModel& m,
                                                            tf::diag::Diagnostics& diags) {
  gen::CreateOIDCProviderRequest body = resource_iam_oidc_provider::CreateBody(m, diags);
  if (diags.HasError()) return {};
  // The known scopes only: an element left null is not sent.
  if (Known(m.Scopes)) body.Scopes = gen::List<std::string>(knownStrings(m.Scopes));
  return common::CreateUnderKey(
      client, logger,
      {.what = "velmora_iam_oidc_provider create", .key = resource_iam_oidc_provider::CreateKey(m), .noun = "OIDC provider"},
      [&](const gen::RequestEditorFn& editor) {
        return client.identity->CreateOIDCProviderWithResponse(ctx, body, {editor});
      },
      &gen::CreateOIDCProviderResponse::JSON201,
      common::ReadBackBy(client, &gen::OIDCProvider::Id, [&](const std::string& id) {
        return client.identity->GetOIDCProviderWithResponse(ctx, id);
      }));
}

}  // namespace iam
