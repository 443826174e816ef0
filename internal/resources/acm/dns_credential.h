// velmora_acm_dns_credential: an API token of an outside DNS provider that
// the certificate service uses to answer DNS-01 challenges in the listed
// zones. The resource is the generated unit
// (resource_acm_dns_credential::NewResource), whose description copies the
// zones, kept as spelt while they name the same zones; this is its key.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_DNS_CREDENTIAL_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_DNS_CREDENTIAL_H_

#include "api/gen/loadbalancing.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_acm_dns_credential.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_base.h"
#include "internal/velmoraclient/replay.h"

namespace acm {

using dnsCredentialModel = resource_acm_dns_credential::AcmDnsCredentialModel;

// The key of a credential's create: scope the project and the name;
// fingerprint the name, the DNS provider, the token and the zones (sorted),
// sealed by `client` because the token is a secret.
velmoraclient::IdempotentRequest dnsCredentialCreateRequest(const common::clientBase& client,
                                                            const dnsCredentialModel& plan);

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_DNS_CREDENTIAL_H_
