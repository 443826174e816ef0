// velmora_iam_group_membership: one user in one group. Both ends are fixed
// for the life of the resource; a change removes the edge and adds the new
// one. The resource is the generated unit of
// codegen/iam_group_membership.yaml (resource_iam_group_membership::
// NewResource); here are its steps of its own.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_GROUP_MEMBERSHIP_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_GROUP_MEMBERSHIP_H_

#include <string>
#include <string_view>

#include "api/gen/identity.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_iam_group_membership.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"

namespace iam {

using groupMembershipModel = resource_iam_group_membership::IamGroupMembershipModel;

// The add of the user to the group. Its answer names no member: the one
// made is the plan's user, and any answer from 300 up is the error.
common::CreatedObject<gen::GroupMember> createGroupMembership(const common::frameTools& t, const base::Context& ctx,
                                                              groupMembershipModel& m, tf::diag::Diagnostics& diags);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_GROUP_MEMBERSHIP_H_
