// velmora_role_binding and velmora_iam_group_role_binding: one role granted
// to one principal (a user or service account, or a group) at one scope.
// Never changed in place: every input replaces the binding. The resources
// are the generated units of codegen/role_binding.yaml and
// iam_group_role_binding.yaml (resource_role_binding::NewResource,
// resource_iam_group_role_binding::NewResource); here are their steps of
// their own: the binding's id that a grant's state takes.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_ROLE_BINDING_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_ROLE_BINDING_H_

#include "api/gen/identity.gen.h"
#include "codegen/generated/resource_iam_group_role_binding.h"
#include "codegen/generated/resource_role_binding.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"

namespace iam {

using roleBindingModel = resource_role_binding::RoleBindingModel;

using groupRoleBindingModel = resource_iam_group_role_binding::IamGroupRoleBindingModel;

// What a grant's state takes of the binding: its id.
void syncGrantedRoleBinding(roleBindingModel& m, const gen::RoleBinding& granted);
void syncGrantedGroupRoleBinding(groupRoleBindingModel& m, const gen::RoleBinding& granted);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_ROLE_BINDING_H_
