// velmora_acm_domain: one DNS name of a project bound to the solver that
// answers the DNS-01 challenges of its public certificates. The resource is
// the generated unit (resource_acm_domain::NewResource), whose description
// copies the binding (the sentence of the `cname` solver too); this is its
// read.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_DOMAIN_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_DOMAIN_H_

#include "api/gen/loadbalancing.api.gen.h"
#include "api/gen/loadbalancing.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_acm_domain.h"
#include "internal/resources/common/resource_frame.h"

namespace acm {

using domainModel = resource_acm_domain::AcmDomainModel;

// The read: the binding, and a pending delegation checked again (its
// answer taken when the check answers the binding; a check that fails
// changes nothing).
base::Result<gen::GetAcmDomainResponse> getDomain(const common::frameTools& t, const base::Context& ctx,
                                                  const domainModel& m);

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_DOMAIN_H_
