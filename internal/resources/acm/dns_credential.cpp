// velmora_acm_dns_credential.
#include "internal/resources/acm/dns_credential.h"

#include <string>

#include "api/gen/loadbalancing.api.gen.h"
#include "internal/resources/common/list_text.h"
#include "internal/velmoraclient/idempotency.h"

namespace acm {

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

}  // namespace acm
