// velmora_iam_group: a named bundle of users that policies attach to and
// roles bind to. Its members, role bindings and attachments are resources
// of their own. The resource is the generated unit
// (resource_iam_group::NewResource); this is its create key's hook.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_GROUP_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_GROUP_H_


#include "api/gen/identity.gen.h"
#include "codegen/generated/resource_iam_group.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"

namespace iam {

using groupModel = resource_iam_group::IamGroupModel;

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_GROUP_H_
