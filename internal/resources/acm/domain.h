// velmora_acm_domain: one DNS name of a project bound to its DNS-01 solver.
// The resource is the generated unit (resource_acm_domain::NewResource);
// its read and its copy are the hooks here, what the description does not
// say.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_DOMAIN_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_DOMAIN_H_

#include "api/gen/loadbalancing.api.gen.h"
#include "api/gen/loadbalancing.gen.h"
#include "api/gen/loadbalancing.models.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_acm_domain.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/resource_frame.h"

namespace acm {

using domainModel = resource_acm_domain::AcmDomainModel;

// The read; a binding still "pending_cname" is verified again, and the
// binding the verify answers replaces the read's: a delegation pending is
// checked on every refresh. A verify that fails changes nothing.
base::Result<gen::GetAcmDomainResponse> getDomain(const common::frameTools& t, const base::Context& ctx,
                                                  const domainModel& m);

// The description's copy of `binding`, then `cname_instruction`: the CNAME
// record to create, known while both of its parts are, else null.
void syncDomain(domainModel& model, const gen::AcmDomainBinding& binding, tf::diag::Diagnostics& diags);

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_DOMAIN_H_
