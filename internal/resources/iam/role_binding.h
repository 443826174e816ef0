// velmora_role_binding and velmora_iam_group_role_binding: one role granted
// to one principal (a user or service account, or a group) at one scope.
// Never changed in place: every input replaces the binding. The resources
// are the generated units of codegen/role_binding.yaml and
// iam_group_role_binding.yaml (resource_role_binding::NewResource,
// resource_iam_group_role_binding::NewResource); here are their steps of
// their own, which the two share but for the principal, the calls and the
// messages.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_ROLE_BINDING_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_ROLE_BINDING_H_

#include <string>
#include <string_view>

#include "api/gen/identity.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_iam_group_role_binding.h"
#include "codegen/generated/resource_role_binding.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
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

// The imports of "<user_id>:<rb_id>" and "<group_id>:<rb_id>": the
// principal and the binding's id into the state.
void importRoleBinding(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                       tf::resource::ImportStateResponse& resp, std::string_view default_project);
void importGroupRoleBinding(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                            tf::resource::ImportStateResponse& resp, std::string_view default_project);

// What a grant's state takes of the binding: its id.
void syncGrantedRoleBinding(roleBindingModel& m, const gen::RoleBinding& granted);
void syncGrantedGroupRoleBinding(groupRoleBindingModel& m, const gen::RoleBinding& granted);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_ROLE_BINDING_H_
