#include "internal/resources/iam/group_membership.h"

#include "api/gen/identity.api.gen.h"
#include "internal/resources/common/client_api.h"

namespace iam {

common::CreatedObject<gen::GroupMember> createGroupMembership(const common::frameTools& t, const base::Context& ctx,
                                                              groupMembershipModel& m, tf::diag::Diagnostics&) {
  common::CreatedObject<gen::GroupMember> out;
  auto answer = t.client.identity->AddGroupMemberWithResponse(ctx, m.GroupId.ValueString(), m.UserId.ValueString());
  if (!answer) {
    out.error = answer.error().Text();
    return out;
  }
  if (answer->StatusCode() >= 300) {
    out.error = t.client.HTTPError(answer->StatusCode(), answer->Body).Text();
    return out;
  }
  gen::GroupMember member;
  member.UserId = m.UserId.ValueString();
  out.object = std::move(member);
  return out;
}

}  // namespace iam
