#include "internal/resources/iam/instance_profile.h"

#include "codegen/generated/resource_iam_oidc_provider_api.h"
#include "internal/resources/common/model_values.h"

namespace iam {

void syncOIDCProvider(const base::Context& ctx, oidcProviderModel& model, const gen::OIDCProvider& p,
                      tf::diag::Diagnostics& diags) {
  resource_iam_oidc_provider::Sync(model, p, diags);
  // The same scopes in another order are the configured ones.
  if (!(Known(model.Scopes) && common::sameMembers(ctx, model.Scopes, p.Scopes))) {
    model.Scopes = common::StringList(p.Scopes);
  }
}

}  // namespace iam
