/*
 * Reads a project's DNS binding and copies it into the resource's model. A read that finds the
 * binding pending sends a verify as well, so one refresh can cost two requests. The copy runs the
 * generated Sync first and derives the CNAME sentence from the fields it filled.
 */
#include "internal/resources/acm/domain.h"

#include <string>
#include <utility>

#include "codegen/generated/resource_acm_domain_api.h"

namespace acm {

base::Result<gen::GetAcmDomainResponse> getDomain(const common::frameTools& t, const base::Context& ctx,
                                                  const domainModel& m) {
  const std::string project = m.ProjectId.ValueString(), id = m.Id.ValueString();
  auto answer = t.client.loadbalancing->GetAcmDomainWithResponse(ctx, project, id);
  if (answer && answer->JSON200 && answer->JSON200->State.Value() == "pending_cname") {
    auto again = t.client.loadbalancing->VerifyAcmDomainWithResponse(ctx, project, id);
    // Only the record is swapped; the rest of the answer stays the GET's.
    if (again && again->JSON200) answer->JSON200 = std::move(again->JSON200);
  }
  return answer;
}

void syncDomain(domainModel& m, const gen::AcmDomainBinding& binding, tf::diag::Diagnostics& diags) {
  resource_acm_domain::Sync(m, binding, diags);
  // Reads the model and not the binding, so it has to follow Sync.
  if (tf::types::Known(m.CnameName) && tf::types::Known(m.CnameTarget)) {
    m.CnameInstruction = tf::types::StringValue::Known("Create a CNAME record " + m.CnameName.ValueString() +
                                                       " pointing to " + m.CnameTarget.ValueString());
  } else {
    m.CnameInstruction = tf::types::StringValue::Null();
  }
}

}  // namespace acm
