// velmora_acm_domain: one DNS name of a project bound to the solver that
// answers the DNS-01 challenges of its public certificates. The
// constructor is in acm.h.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_DOMAIN_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_DOMAIN_H_

#include "api/gen/loadbalancing.gen.h"
#include "codegen/generated/resource_acm_domain.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace acm {

using domainModel = resource_acm_domain::AcmDomainModel;

// Copies an API binding into `model`. A domain the model spells in other
// letter case stays as spelt; so does a configured empty credential.
void applyDomain(domainModel& model, const gen::AcmDomainBinding& binding);

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_DOMAIN_H_
