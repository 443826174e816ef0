#include "internal/resources/iam/role_binding.h"

#include <utility>

#include "api/gen/identity.api.gen.h"
#include "codegen/generated/resource_iam_group_role_binding_listing.h"
#include "codegen/generated/resource_role_binding_listing.h"
#include "internal/resources/common/client_api.h"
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

// The grant `grant(editor)` under `key`, its answer's binding read back by
// `find` (of the model naming that binding).
template <typename Model, typename Grant, typename Response, typename Find>
common::CreatedObject<gen::RoleBinding> grantBinding(const common::frameTools& t, const Model& m, std::string what,
                                                     const std::string& noun, common::IdempotencyInputs key,
                                                     Grant&& grant, std::optional<gen::RoleBinding> Response::*granted,
                                                     Find&& find) {
  return common::CreateUnderKey(
      t.client, t.logger, {.what = std::move(what), .key = std::move(key), .noun = noun}, grant, granted,
      [&](const gen::RoleBinding& made) {
        Model named = m;
        named.Id = types::StringValue::Known(made.Id);
        return find(static_cast<const Model&>(named));
      });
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

common::CreatedObject<gen::RoleBinding> createRoleBinding(const common::frameTools& t, const base::Context& ctx,
                                                          roleBindingModel& m, tf::diag::Diagnostics& diags) {
  const auto body = resource_role_binding::CreateBody(m, diags);
  return grantBinding(
      t, m, "velmora_role_binding create", "role binding", resource_role_binding::CreateKey(m),
      [&](const gen::RequestEditorFn& editor) {
        return t.client.identity->GrantRoleWithResponse(ctx, m.UserId.ValueString(), body, {editor});
      },
      &gen::GrantRoleResponse::JSON201,
      [&](const roleBindingModel& named) { return resource_role_binding::FindListedMember(t.client, ctx, named); });
}

common::CreatedObject<gen::RoleBinding> createGroupRoleBinding(const common::frameTools& t, const base::Context& ctx,
                                                               groupRoleBindingModel& m,
                                                               tf::diag::Diagnostics& diags) {
  const auto body = resource_iam_group_role_binding::CreateBody(m, diags);
  return grantBinding(
      t, m, "velmora_iam_group_role_binding create", "group role binding",
      resource_iam_group_role_binding::CreateKey(m),
      [&](const gen::RequestEditorFn& editor) {
        return t.client.identity->GrantGroupRoleWithResponse(ctx, m.GroupId.ValueString(), body, {editor});
      },
      &gen::GrantGroupRoleResponse::JSON201, [&](const groupRoleBindingModel& named) {
        return resource_iam_group_role_binding::FindListedMember(t.client, ctx, named);
      });
}

void syncGrantedRoleBinding(roleBindingModel& m, const gen::RoleBinding& granted) {
  m.Id = types::StringValue::Known(granted.Id);
}

void syncGrantedGroupRoleBinding(groupRoleBindingModel& m, const gen::RoleBinding& granted) {
  m.Id = types::StringValue::Known(granted.Id);
}

}  // namespace iam
