/*
 * Fits the generated DNS credential resource with a copy that respects the configured zones and a
 * create that can be repeated. The create builds the body, derives a sealed key from the same
 * model, posts under that key and reads the answer back by id. Body and key both come from the
 * model, so it must be complete before the create starts.
 */
#include "internal/resources/acm/dns_credential.h"

#include <string>

#include "api/gen/loadbalancing.api.gen.h"
#include "codegen/generated/resource_acm_dns_credential_api.h"
#include "internal/resources/acm/values.h"
#include "internal/resources/common/certificate_names.h"

namespace acm {

void syncDnsCredential(dnsCredentialModel& m, const gen::AcmDnsCredential& credential, tf::diag::Diagnostics& diags) {
  // Taken before Sync, which writes the API's zones over the model's; afterwards the configured
  // spelling would be lost.
  const tf::types::SetValue held = m.Zones;
  resource_acm_dns_credential::Sync(m, credential, diags);
  if (common::heldNamesSame(held, credential.Zones)) m.Zones = held;
}

velmoraclient::IdempotentRequest dnsCredentialCreateRequest(const common::clientBase& client,
                                                            const dnsCredentialModel& m) {
  return sealedAlways(client, resource_acm_dns_credential::CreateRequest(m));
}

common::CreatedObject<gen::AcmDnsCredential> createDnsCredential(const common::frameTools& t,
                                                                 const base::Context& ctx, dnsCredentialModel& m,
                                                                 tf::diag::Diagnostics& diags) {
  const gen::AcmCreateDnsCredentialRequest body = resource_acm_dns_credential::CreateBody(m, diags);
  // Stops before a key is derived or anything is sent; the caller gets an empty object and the
  // errors in diags.
  if (diags.HasError()) return {};
  const std::string project = m.ProjectId.ValueString();
  const velmoraclient::IdempotentRequest key = dnsCredentialCreateRequest(t.client, m);
  return common::CreateUnderKey(
      t.client, t.logger, {.what = key.what, .key = {key.scope, key.fingerprint}, .noun = "DNS credential"},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.loadbalancing->CreateAcmDnsCredentialWithResponse(ctx, project, body, {editor});
      },
      &gen::CreateAcmDnsCredentialResponse::JSON201,
      common::ReadBackBy(t.client, &gen::AcmDnsCredential::Id, [&](const std::string& id) {
        return t.client.loadbalancing->GetAcmDnsCredentialWithResponse(ctx, project, id);
      }));
}

}  // namespace acm
