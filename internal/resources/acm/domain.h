// velmora_acm_domain: the copy of a domain binding, with the sentence of
// the `cname` solver that no answer carries.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_DOMAIN_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_DOMAIN_H_

#include "api/gen/loadbalancing.models.gen.h"
#include "codegen/generated/resource_acm_domain.h"
#include "framework/diag/diagnostics.h"

namespace acm {

// The description's copy of `binding`, then `cname_instruction`: the CNAME
// record to create, known while both of its parts are, else null.
void syncDomain(resource_acm_domain::AcmDomainModel& model, const gen::AcmDomainBinding& binding,
                tf::diag::Diagnostics& diags);

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_DOMAIN_H_
