// velmora_role_binding and velmora_iam_group_role_binding: one role granted
// to one principal (a user or service account, or a group) at one scope.
// Never changed in place: every input replaces the binding. The two share
// everything but the principal, the calls and the messages; the
// constructors are in iam.h.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_ROLE_BINDING_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_ROLE_BINDING_H_

#include <string>
#include <string_view>

#include "api/gen/identity.gen.h"
#include "codegen/generated/resource_iam_group_role_binding.h"
#include "codegen/generated/resource_role_binding.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"

namespace iam {

using roleBindingModel = resource_role_binding::RoleBindingModel;

using groupRoleBindingModel = resource_iam_group_role_binding::IamGroupRoleBindingModel;

// The principal and binding identifiers of an import identifier
// "<principal>:<rb_id>"; "Invalid import ID" with `expected` and the
// identifier as detail otherwise.
bool bindingFromImportID(const std::string& id, std::string_view expected, std::string& principal,
                         std::string& binding, tf::diag::Diagnostics& diags);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_ROLE_BINDING_H_
