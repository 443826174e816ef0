#include "internal/resources/acm/domain.h"

#include <string>
#include <utility>

#include "codegen/generated/resource_acm_domain_api.h"

namespace acm {

// A pending delegation is checked again on every refresh; a check that
// fails changes nothing.
base::Result<gen::GetAcmDomainResponse> getDomain(const common::frameTools& t, const base::Context& ctx,
                                                  const domainModel& m) {
  const std::string project = m.ProjectId.ValueString();
  const std::string id = m.Id.ValueString();
  auto answer = t.client.loadbalancing->GetAcmDomainWithResponse(ctx, project, id);
  if (answer && answer->JSON200 && answer->JSON200->State.Value() == "pending_cname") {
    auto verified = t.client.loadbalancing->VerifyAcmDomainWithResponse(ctx, project, id);
    if (verified && verified->JSON200) answer->JSON200 = std::move(verified->JSON200);
  }
  return answer;
}

}  // namespace acm
