/*
 * Creates a membership by one add request whose answer is taken without a member record.
 */
#include "internal/resources/iam/group_membership.h"

#include "api/gen/identity.api.gen.h"

namespace iam {

common::CreatedObject<gen::GroupMember> addGroupMember(const common::frameTools& t, const base::Context& ctx,
                                                       resource_iam_group_membership::IamGroupMembershipModel& m,
                                                       tf::diag::Diagnostics&) {
  // The group comes first, then the user: both are plain strings, so a swap would still compile.
  return common::CreatedWithoutRecord<gen::GroupMember>(
      t.client, t.client.identity->AddGroupMemberWithResponse(ctx, m.GroupId.ValueString(), m.UserId.ValueString()));
}

}  // namespace iam
