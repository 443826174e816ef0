#include "internal/resources/iam/role_binding.h"

#include "internal/resources/iam/import_id.h"

namespace iam {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

bool bindingFromImportID(const std::string& id, std::string_view expected, std::string& principal,
                         std::string& binding, tf::diag::Diagnostics& diags) {
  if (splitPair(id, principal, binding)) return true;
  diags.AddError("Invalid import ID", std::string(expected) + id);
  return false;
}

namespace {

void importBinding(const resource::ImportStateRequest& req, resource::ImportStateResponse& resp,
                   std::string_view expected, const std::string& principal_attribute) {
  std::string principal, binding;
  if (!bindingFromImportID(req.id, expected, principal, binding, resp.diagnostics)) return;
  resp.diagnostics.Append(resp.state.SetAttribute(AttributePath().WithAttributeName(principal_attribute),
                                                  types::StringValue::Known(principal)));
  resp.diagnostics.Append(
      resp.state.SetAttribute(AttributePath().WithAttributeName("id"), types::StringValue::Known(binding)));
}

}  // namespace

void importRoleBinding(const base::Context&, const resource::ImportStateRequest& req,
                       resource::ImportStateResponse& resp, std::string_view) {
  importBinding(req, resp, "Expected `<user_id>:<rb_id>` (e.g. `u-abc123:rb-xyz789`), got ", "user_id");
}

void importGroupRoleBinding(const base::Context&, const resource::ImportStateRequest& req,
                            resource::ImportStateResponse& resp, std::string_view) {
  importBinding(req, resp, "Expected `<group_id>:<rb_id>` (e.g. `g-abc:rb-xyz`), got ", "group_id");
}

void syncGrantedRoleBinding(roleBindingModel& m, const gen::RoleBinding& granted) {
  m.Id = types::StringValue::Known(granted.Id);
}

void syncGrantedGroupRoleBinding(groupRoleBindingModel& m, const gen::RoleBinding& granted) {
  m.Id = types::StringValue::Known(granted.Id);
}

}  // namespace iam
