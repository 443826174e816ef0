// velmora_iam_group_membership: one user in one group. Both ends are fixed
// for the life of the resource; a change removes the edge and adds the new
// one. The constructor is in iam.h.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_GROUP_MEMBERSHIP_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_GROUP_MEMBERSHIP_H_

#include <string>

#include "codegen/generated/resource_iam_group_membership.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"

namespace iam {

using groupMembershipModel = resource_iam_group_membership::IamGroupMembershipModel;

// The model an import identifier "<group_id>:<user_id>" names; "Invalid
// import ID" in `diags` for any other form.
groupMembershipModel groupMembershipFromImportID(const std::string& id, tf::diag::Diagnostics& diags);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_GROUP_MEMBERSHIP_H_
