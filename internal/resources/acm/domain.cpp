#include "internal/resources/acm/domain.h"

#include <utility>

namespace acm {

base::Result<gen::GetAcmDomainResponse> getDomain(const common::frameTools& t, const base::Context& ctx,
                                                  const domainModel& m) {
  const std::string project = m.ProjectId.ValueString(), id = m.Id.ValueString();
  auto answer = t.client.loadbalancing->GetAcmDomainWithResponse(ctx, project, id);
  if (answer && answer->JSON200 && answer->JSON200->State.Value() == "pending_cname") {
    auto again = t.client.loadbalancing->VerifyAcmDomainWithResponse(ctx, project, id);
    if (again && again->JSON200) answer->JSON200 = std::move(again->JSON200);
  }
  return answer;
}

}  // namespace acm
