#include "internal/resources/iam/group_membership.h"

#include "api/gen/identity.api.gen.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/pair_import.h"

namespace iam {

namespace types = tf::types;

namespace {

std::string membershipID(const groupMembershipModel& m) {
  return m.GroupId.ValueString() + ":" + m.UserId.ValueString();
}

}  // namespace

groupMembershipModel groupMembershipFromImportID(const std::string& id, tf::diag::Diagnostics& diags) {
  groupMembershipModel m;
  std::string group, user;
  if (!common::splitPair(id, group, user)) {
    diags.AddError("Invalid import ID", "Expected `<group_id>:<user_id>` (e.g. `g-abc:u-xyz`), got " + id);
    return m;
  }
  m.Id = types::StringValue::Known(id);
  m.GroupId = types::StringValue::Known(group);
  m.UserId = types::StringValue::Known(user);
  return m;
}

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

void syncGroupMembership(groupMembershipModel& m, const gen::GroupMember&) {
  m.Id = types::StringValue::Known(membershipID(m));
}

}  // namespace iam
