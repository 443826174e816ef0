// velmora_acm_dns_credential: an API token of an outside DNS provider that
// the certificate service uses to answer DNS-01 challenges in the listed
// zones. The resource is the generated unit
// (resource_acm_dns_credential::NewResource) but for its copy and its
// create, whose key, the description's, is always sealed: it holds the token.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_DNS_CREDENTIAL_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_DNS_CREDENTIAL_H_

#include <optional>

#include "api/gen/loadbalancing.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_acm_dns_credential.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/delete_refusal.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/velmoraclient/idempotency.h"

namespace acm {

using dnsCredentialModel = resource_acm_dns_credential::AcmDnsCredentialModel;

// The delete's 409 (the frame's Refuses): a domain binding or a certificate
// request still has the credential as its solver.
inline std::optional<common::deleteRefusal> refusedCredentialDelete(const dnsCredentialModel& m, int status) {
  if (status != 409) return std::nullopt;
  return common::deleteRefusal{"DNS credential is still in use",
                               "credential " + velmoraclient::StringOrEmpty(m.Id) +
                                   " is still the solver of a domain binding (velmora_acm_domain) or of a certificate "
                                   "request: ",
                               true, ". Remove those first."};
}

// Copies the platform's credential into `model`, the zones kept as spelt
// while they name the same DNS names (common::heldNamesSame).
void syncDnsCredential(dnsCredentialModel& model, const gen::AcmDnsCredential& credential,
                       tf::diag::Diagnostics& diags);

// The create's idempotent request as sent: the description's key, its
// fingerprint sealed under `client`'s key whatever the token holds.
velmoraclient::IdempotentRequest dnsCredentialCreateRequest(const common::clientBase& client,
                                                            const dnsCredentialModel& m);

// The create (the frame's Create): the POST under dnsCredentialCreateRequest,
// the credential it answers read back by its id, and sent once more under a
// fresh key when that one is gone (the replay of an earlier create's).
common::CreatedObject<gen::AcmDnsCredential> createDnsCredential(const common::frameTools& t,
                                                                 const base::Context& ctx, dnsCredentialModel& m,
                                                                 tf::diag::Diagnostics& diags);

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_DNS_CREDENTIAL_H_
