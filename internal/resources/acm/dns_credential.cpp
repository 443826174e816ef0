#include "internal/resources/acm/dns_credential.h"

#include "codegen/generated/resource_acm_dns_credential_api.h"
#include "internal/resources/common/certificate_names.h"

namespace acm {

void syncDnsCredential(dnsCredentialModel& m, const gen::AcmDnsCredential& credential, tf::diag::Diagnostics& diags) {
  const tf::types::SetValue held = m.Zones;
  resource_acm_dns_credential::Sync(m, credential, diags);
  if (common::heldNamesSame(held, credential.Zones)) m.Zones = held;
}

}  // namespace acm
