// What the certificate data sources have of their own (the rest of them is
// generated from codegen/data_sources: their reads by their lookups, in the
// configured project or, with none, the provider's): the alternative names
// velmora_certificate and velmora_certificates copy.
#ifndef VELMORA_INTERNAL_DATASOURCES_ACM_CERTIFICATE_LOOKUP_H_
#define VELMORA_INTERNAL_DATASOURCES_ACM_CERTIFICATE_LOOKUP_H_

#include "api/gen/loadbalancing.gen.h"

namespace acm {

// A certificate's alternative names without the primary one, as the data
// sources copy them (no rule leaves it out).
void lookedUpCertificate(gen::AcmCertificate& c);

}  // namespace acm

#endif  // VELMORA_INTERNAL_DATASOURCES_ACM_CERTIFICATE_LOOKUP_H_
