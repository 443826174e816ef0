// velmora_acm_dns_credential.
#include "internal/resources/acm/dns_credential.h"

#include <memory>

#include "api/gen/loadbalancing.api.gen.h"
#include "codegen/generated/resource_acm_dns_credential_api.h"
#include "internal/resources/acm/acm.h"
#include "internal/resources/acm/plan.h"
#include "internal/resources/acm/values.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/list_text.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/replacement.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/time_values.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace acm {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

tf::diag::Diagnostics applyDNSCredential(const base::Context& ctx, dnsCredentialModel& m,
                                         const gen::AcmDnsCredential& c) {
  tf::diag::Diagnostics diags;
  resource_acm_dns_credential::Sync(m, c, diags);
  if (!sameNames(setStrings(ctx, m.Zones), c.Zones)) m.Zones = stringSet(c.Zones);
  m.Warnings = common::StringList(c.Warnings);
  return diags;
}

namespace {

schema::Schema dnsCredentialSchema(const base::Context& ctx) {
  schema::Schema s = resource_acm_dns_credential::AcmDnsCredentialResourceSchema(ctx);
  // The stored spelling of the zones is kept before a change can replace
  // the credential.
  common::PlanFirst(s, "zones", keepSameNameSet());
  return s;
}

// The read, update, delete and import are the description's.
struct dnsCredentialShape : resource_acm_dns_credential::Frame {
  static schema::Schema Schema(const base::Context& ctx) { return dnsCredentialSchema(ctx); }
  static void Sync(const base::Context& ctx, Model& m, const gen::AcmDnsCredential& r, tf::diag::Diagnostics& diags) {
    diags.Append(applyDNSCredential(ctx, m, r));
  }
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  // The create under the credential's key and the read-back of the
  // credential its answer names; sent once more with a fresh key when that
  // one is gone (the answer was the replay of an earlier create's).
  static constexpr const char* kCreate = "Create DNS credential";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::AcmDnsCredential> Create(const common::frameTools& t, const base::Context& ctx,
                                                             Model& m, tf::diag::Diagnostics& diags) {
    const gen::AcmCreateDnsCredentialRequest body = resource_acm_dns_credential::CreateBody(m, diags);
    if (diags.HasError()) return {};
    const std::string project = m.ProjectId.ValueString();
    const velmoraclient::IdempotentRequest key = dnsCredentialCreateRequest(t.client, m);
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = key.what, .key = {.scope = key.scope, .fingerprint = key.fingerprint}, .noun = "DNS credential"},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.loadbalancing->CreateAcmDnsCredentialWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateAcmDnsCredentialResponse::JSON201,
        common::ReadBackBy(t.client, &gen::AcmDnsCredential::Id, [&](const std::string& id) {
          return t.client.loadbalancing->GetAcmDnsCredentialWithResponse(ctx, project, id);
        }));
  }
};

using dnsCredentialResource = common::resourceFrame<dnsCredentialShape>;

}  // namespace

velmoraclient::IdempotentRequest dnsCredentialCreateRequest(const common::clientBase& client,
                                                            const dnsCredentialModel& plan) {
  const std::string name = velmoraclient::StringOrEmpty(plan.Name);
  // The token is in although a new one is rotated in place: it is never
  // read back, so a credential found under another token would keep the old
  // one with no plan ever showing it. It is a secret, so the fingerprint is
  // sealed under the provider's key.
  return {.what = "velmora_acm_dns_credential create",
          .scope = "velmora_acm_dns_credential/" + velmoraclient::StringOrEmpty(plan.ProjectId) + "/" + name,
          .fingerprint = client.SealedFingerprint(
              velmoraclient::Fingerprint({name, velmoraclient::StringOrEmpty(plan.DnsProvider),
                                          velmoraclient::StringOrEmpty(plan.Token), common::SetText(plan.Zones)})),
          .revision = {}};
}

std::unique_ptr<resource::Resource> NewDNSCredentialResource() { return std::make_unique<dnsCredentialResource>(); }

}  // namespace acm
