// velmora_iam_group_membership: a user's membership of a group, an edge the
// platform adds between the two; the hook of its generated unit.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_GROUP_MEMBERSHIP_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_GROUP_MEMBERSHIP_H_

#include "api/gen/identity.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_iam_group_membership.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"

namespace iam {

// The add of the plan's user to the plan's group. Its answer holds no
// member: any answer below 300 made the membership, an empty record the
// copy reads while the model holds all it states; a call error or an answer
// from 300 up is the create's error. The frame's Create.
common::CreatedObject<gen::GroupMember> addGroupMember(const common::frameTools& t, const base::Context& ctx,
                                                       resource_iam_group_membership::IamGroupMembershipModel& m,
                                                       tf::diag::Diagnostics& diags);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_GROUP_MEMBERSHIP_H_
