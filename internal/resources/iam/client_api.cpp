// The one unit of the identity resources that sees the whole generated
// client: it forwards each operation of the area's view to it.
#include "internal/resources/iam/client_api.h"

#include <utility>

#include "api/gen/identity.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace iam {
namespace {

// Turns the flat clientAPI view into calls on the API member of the provider's Client, which the
// base keeps as inner_. The unnamed namespace hides the type, so other units get one only through
// NewClientAdapter. Each override is a plain pass-through, with no retry, caching or check of
// arguments or Result. The inherited constructors let make_shared build it straight from the
// shared Client. Since the operations of clientAPI are pure virtual, one added there without an
// override here leaves this class abstract, and NewClientAdapter stops compiling.
class clientAdapter final : public common::clientAdapterBase<clientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  // The override specifier ties the signature to clientAPI: a parameter type that drifts is a
  // compile error, not a second overload. The editors default is not repeated, because a default
  // argument follows the static type the caller uses, and callers hold a clientAPI.
  base::Result<gen::CreateUserResponse> CreateUserWithResponse(const base::Context& ctx, const gen::CreateUserRequest& body, const Editors& editors) const override {
    // The Result goes back as the client gave it, so handling a failure is left to the calling
    // resource.
    return inner_->API.CreateUserWithResponse(ctx, body, editors);
  }
  // user_id is a view and is handed on as one, so its characters must stay alive until the call
  // returns. A temporary string in the caller's argument list does, as it lives to the end of the
  // full expression.
  base::Result<gen::GetUserResponse> GetUserWithResponse(const base::Context& ctx, std::string_view user_id, const Editors& editors) const override {
    return inner_->API.GetUserWithResponse(ctx, user_id, editors);
  }
  // The arguments keep one order in all operations: ctx, the ids, params if there are any, the
  // body if there is one, then editors. A new operation should fit it.
  base::Result<gen::UpdateUserResponse> UpdateUserWithResponse(const base::Context& ctx, std::string_view user_id, const gen::UpdateUserRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateUserWithResponse(ctx, user_id, body, editors);
  }
  // An empty user_id is not caught here; it is forwarded like any other value.
  base::Result<gen::DeleteUserResponse> DeleteUserWithResponse(const base::Context& ctx, std::string_view user_id, const Editors& editors) const override {
    return inner_->API.DeleteUserWithResponse(ctx, user_id, editors);
  }
  // The body is passed on by reference, and the adapter itself keeps no copy of the password
  // request.
  base::Result<gen::SetUserPasswordResponse> SetUserPasswordWithResponse(const base::Context& ctx, std::string_view user_id, const gen::SetPasswordRequest& body, const Editors& editors) const override {
    return inner_->API.SetUserPasswordWithResponse(ctx, user_id, body, editors);
  }
  base::Result<gen::CreateGroupResponse> CreateGroupWithResponse(const base::Context& ctx, const gen::IamGroupCreateRequest& body, const Editors& editors) const override {
    return inner_->API.CreateGroupWithResponse(ctx, body, editors);
  }
  base::Result<gen::GetGroupResponse> GetGroupWithResponse(const base::Context& ctx, std::string_view group_id, const Editors& editors) const override {
    return inner_->API.GetGroupWithResponse(ctx, group_id, editors);
  }
  base::Result<gen::UpdateGroupResponse> UpdateGroupWithResponse(const base::Context& ctx, std::string_view group_id, const gen::IamGroupUpdateRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateGroupWithResponse(ctx, group_id, body, editors);
  }
  base::Result<gen::DeleteGroupResponse> DeleteGroupWithResponse(const base::Context& ctx, std::string_view group_id, const Editors& editors) const override {
    return inner_->API.DeleteGroupWithResponse(ctx, group_id, editors);
  }
  // One call gives one Result; nothing here gathers further pages or filters the members.
  base::Result<gen::ListGroupMembersResponse> ListGroupMembersWithResponse(const base::Context& ctx, std::string_view group_id, const Editors& editors) const override {
    return inner_->API.ListGroupMembersWithResponse(ctx, group_id, editors);
  }
  // Both ids are string_view, so the compiler accepts them swapped. The order, group before user,
  // has to agree at the caller, in clientAPI and in the forwarded call.
  base::Result<gen::AddGroupMemberResponse> AddGroupMemberWithResponse(const base::Context& ctx, std::string_view group_id, std::string_view user_id, const Editors& editors) const override {
    return inner_->API.AddGroupMemberWithResponse(ctx, group_id, user_id, editors);
  }
  base::Result<gen::RemoveGroupMemberResponse> RemoveGroupMemberWithResponse(const base::Context& ctx, std::string_view group_id, std::string_view user_id, const Editors& editors) const override {
    return inner_->API.RemoveGroupMemberWithResponse(ctx, group_id, user_id, editors);
  }
  // params is a pointer forwarded as it comes, null included; this method never reads through it.
  base::Result<gen::ListRoleBindingsResponse> ListRoleBindingsWithResponse(const base::Context& ctx, std::string_view user_id, const gen::ListRoleBindingsParams* params, const Editors& editors) const override {
    return inner_->API.ListRoleBindingsWithResponse(ctx, user_id, params, editors);
  }
  base::Result<gen::GrantRoleResponse> GrantRoleWithResponse(const base::Context& ctx, std::string_view user_id, const gen::GrantRoleRequest& body, const Editors& editors) const override {
    return inner_->API.GrantRoleWithResponse(ctx, user_id, body, editors);
  }
  // The user comes first and the binding second: for user u1 and binding b7 the forwarded
  // arguments are ctx, u1, b7, editors.
  base::Result<gen::RevokeRoleResponse> RevokeRoleWithResponse(const base::Context& ctx, std::string_view user_id, std::string_view role_binding_id, const Editors& editors) const override {
    return inner_->API.RevokeRoleWithResponse(ctx, user_id, role_binding_id, editors);
  }
  base::Result<gen::ListGroupRoleBindingsResponse> ListGroupRoleBindingsWithResponse(const base::Context& ctx, std::string_view group_id, const gen::ListGroupRoleBindingsParams* params, const Editors& editors) const override {
    return inner_->API.ListGroupRoleBindingsWithResponse(ctx, group_id, params, editors);
  }
  // A group's id would also fit the user_id of GrantRole, both being string_view; it is the
  // separate body type that keeps the two grants apart at compile time.
  base::Result<gen::GrantGroupRoleResponse> GrantGroupRoleWithResponse(const base::Context& ctx, std::string_view group_id, const gen::GroupRoleGrantRequest& body, const Editors& editors) const override {
    return inner_->API.GrantGroupRoleWithResponse(ctx, group_id, body, editors);
  }
  // There is no body to tell this call from RevokeRole: both take a context, two views and
  // editors, so a mix-up in the arguments compiles and only the response type differs.
  base::Result<gen::RevokeGroupRoleResponse> RevokeGroupRoleWithResponse(const base::Context& ctx, std::string_view group_id, std::string_view role_binding_id, const Editors& editors) const override {
    return inner_->API.RevokeGroupRoleWithResponse(ctx, group_id, role_binding_id, editors);
  }
  base::Result<gen::CreateCustomPolicyResponse> CreateCustomPolicyWithResponse(const base::Context& ctx, const gen::CustomPolicyCreateRequest& body, const Editors& editors) const override {
    return inner_->API.CreateCustomPolicyWithResponse(ctx, body, editors);
  }
  base::Result<gen::GetCustomPolicyResponse> GetCustomPolicyWithResponse(const base::Context& ctx, std::string_view policy_id, const Editors& editors) const override {
    return inner_->API.GetCustomPolicyWithResponse(ctx, policy_id, editors);
  }
  base::Result<gen::UpdateCustomPolicyResponse> UpdateCustomPolicyWithResponse(const base::Context& ctx, std::string_view policy_id, const gen::CustomPolicyUpdateRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateCustomPolicyWithResponse(ctx, policy_id, body, editors);
  }
  // Nothing is filled in or changed in params here. The Force flag comes from deleteCustomPolicy;
  // a caller that goes to this operation directly gets just what it sets itself.
  base::Result<gen::DeleteCustomPolicyResponse> DeleteCustomPolicyWithResponse(const base::Context& ctx, std::string_view policy_id, const gen::DeleteCustomPolicyParams* params, const Editors& editors) const override {
    return inner_->API.DeleteCustomPolicyWithResponse(ctx, policy_id, params, editors);
  }
  base::Result<gen::CreateCustomRoleResponse> CreateCustomRoleWithResponse(const base::Context& ctx, const gen::CustomRoleCreateRequest& body, const Editors& editors) const override {
    return inner_->API.CreateCustomRoleWithResponse(ctx, body, editors);
  }
  base::Result<gen::GetCustomRoleResponse> GetCustomRoleWithResponse(const base::Context& ctx, std::string_view name, const Editors& editors) const override {
    return inner_->API.GetCustomRoleWithResponse(ctx, name, editors);
  }
  base::Result<gen::UpdateCustomRoleResponse> UpdateCustomRoleWithResponse(const base::Context& ctx, std::string_view name, const gen::CustomRoleUpdateRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateCustomRoleWithResponse(ctx, name, body, editors);
  }
  // As with the policy delete, Force is the caller's to set, here by deleteCustomRole.
  base::Result<gen::DeleteCustomRoleResponse> DeleteCustomRoleWithResponse(const base::Context& ctx, std::string_view name, const gen::DeleteCustomRoleParams* params, const Editors& editors) const override {
    return inner_->API.DeleteCustomRoleWithResponse(ctx, name, params, editors);
  }
  base::Result<gen::ListPolicyAttachmentsResponse> ListPolicyAttachmentsWithResponse(const base::Context& ctx, std::string_view policy_id, const Editors& editors) const override {
    return inner_->API.ListPolicyAttachmentsWithResponse(ctx, policy_id, editors);
  }
  base::Result<gen::AttachPolicyResponse> AttachPolicyWithResponse(const base::Context& ctx, std::string_view policy_id, const gen::PolicyAttachRequest& body, const Editors& editors) const override {
    return inner_->API.AttachPolicyWithResponse(ctx, policy_id, body, editors);
  }
  // The policy's id precedes the attachment's, and both are views, so a swap is not caught by the
  // compiler.
  base::Result<gen::DetachPolicyResponse> DetachPolicyWithResponse(const base::Context& ctx, std::string_view policy_id, std::string_view attachment_id, const Editors& editors) const override {
    return inner_->API.DetachPolicyWithResponse(ctx, policy_id, attachment_id, editors);
  }
  // params precedes the body. One is a pointer and the other a reference to a different record, so
  // these two, unlike a pair of ids, cannot be swapped unnoticed.
  base::Result<gen::PutResourcePolicyResponse> PutResourcePolicyWithResponse(const base::Context& ctx, const gen::PutResourcePolicyParams* params, const gen::ResourcePolicyPutRequest& body, const Editors& editors) const override {
    return inner_->API.PutResourcePolicyWithResponse(ctx, params, body, editors);
  }
  base::Result<gen::ListResourcePoliciesResponse> ListResourcePoliciesWithResponse(const base::Context& ctx, const gen::ListResourcePoliciesParams* params, const Editors& editors) const override {
    return inner_->API.ListResourcePoliciesWithResponse(ctx, params, editors);
  }
  base::Result<gen::DeleteResourcePolicyResponse> DeleteResourcePolicyWithResponse(const base::Context& ctx, const gen::DeleteResourcePolicyParams* params, const Editors& editors) const override {
    return inner_->API.DeleteResourcePolicyWithResponse(ctx, params, editors);
  }
  // project_id is forwarded as given. An empty one is not replaced by the provider's default
  // project here, so a caller that wants the default has to put it in before the call.
  base::Result<gen::CreateServiceAccountResponse> CreateServiceAccountWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateServiceAccountRequest& body, const Editors& editors) const override {
    return inner_->API.CreateServiceAccountWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetServiceAccountResponse> GetServiceAccountWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view service_account_id, const Editors& editors) const override {
    return inner_->API.GetServiceAccountWithResponse(ctx, project_id, service_account_id, editors);
  }
  // The project comes before the service account, then the body with the changes; the two leading
  // views are told apart by position alone.
  base::Result<gen::UpdateServiceAccountResponse> UpdateServiceAccountWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view service_account_id, const gen::UpdateServiceAccountRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateServiceAccountWithResponse(ctx, project_id, service_account_id, body, editors);
  }
  base::Result<gen::DeleteServiceAccountResponse> DeleteServiceAccountWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view service_account_id, const Editors& editors) const override {
    return inner_->API.DeleteServiceAccountWithResponse(ctx, project_id, service_account_id, editors);
  }
  base::Result<gen::CreateSigningKeyResponse> CreateSigningKeyWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view service_account_id, const gen::CreateSigningKeyRequest& body, const Editors& editors) const override {
    return inner_->API.CreateSigningKeyWithResponse(ctx, project_id, service_account_id, body, editors);
  }
  // Three views in a row run from the outermost owner inwards: project, service account, key. For
  // project p1, account a2 and key k3 the forwarded arguments are ctx, p1, a2, k3, editors.
  base::Result<gen::GetSigningKeyResponse> GetSigningKeyWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view service_account_id, std::string_view key_id, const Editors& editors) const override {
    return inner_->API.GetSigningKeyWithResponse(ctx, project_id, service_account_id, key_id, editors);
  }
  // Takes the same three ids in the same order as GetSigningKey, so a caller can use one set of
  // values for both.
  base::Result<gen::RevokeSigningKeyResponse> RevokeSigningKeyWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view service_account_id, std::string_view key_id, const Editors& editors) const override {
    return inner_->API.RevokeSigningKeyWithResponse(ctx, project_id, service_account_id, key_id, editors);
  }
  base::Result<gen::CreateInstanceProfileResponse> CreateInstanceProfileWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateInstanceProfileRequest& body, const Editors& editors) const override {
    return inner_->API.CreateInstanceProfileWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetInstanceProfileResponse> GetInstanceProfileWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view instance_profile_id, const Editors& editors) const override {
    return inner_->API.GetInstanceProfileWithResponse(ctx, project_id, instance_profile_id, editors);
  }
  // The argument shape equals that of UpdateServiceAccount; the body type is what stops a
  // profile's change from being sent to the other operation.
  base::Result<gen::UpdateInstanceProfileResponse> UpdateInstanceProfileWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view instance_profile_id, const gen::UpdateInstanceProfileRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateInstanceProfileWithResponse(ctx, project_id, instance_profile_id, body, editors);
  }
  base::Result<gen::DeleteInstanceProfileResponse> DeleteInstanceProfileWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view instance_profile_id, const Editors& editors) const override {
    return inner_->API.DeleteInstanceProfileWithResponse(ctx, project_id, instance_profile_id, editors);
  }
  base::Result<gen::CreateOIDCProviderResponse> CreateOIDCProviderWithResponse(const base::Context& ctx, const gen::CreateOIDCProviderRequest& body, const Editors& editors) const override {
    return inner_->API.CreateOIDCProviderWithResponse(ctx, body, editors);
  }
  base::Result<gen::GetOIDCProviderResponse> GetOIDCProviderWithResponse(const base::Context& ctx, std::string_view provider_id, const Editors& editors) const override {
    return inner_->API.GetOIDCProviderWithResponse(ctx, provider_id, editors);
  }
  // provider_id is the sole id, so there is no order of ids to keep here.
  base::Result<gen::UpdateOIDCProviderResponse> UpdateOIDCProviderWithResponse(const base::Context& ctx, std::string_view provider_id, const gen::UpdateOIDCProviderRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateOIDCProviderWithResponse(ctx, provider_id, body, editors);
  }
  base::Result<gen::DeleteOIDCProviderResponse> DeleteOIDCProviderWithResponse(const base::Context& ctx, std::string_view provider_id, const Editors& editors) const override {
    return inner_->API.DeleteOIDCProviderWithResponse(ctx, provider_id, editors);
  }

};

}  // namespace

// Returning a pointer to const clientAPI keeps the concrete type out of the other units; the
// operations are const members, so they can still be called through it.
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  // The move hands the caller's reference on instead of taking another, and the adapter then
  // shares ownership of the Client. inner must not be null, because the operations go through
  // inner_ without a check.
  return std::make_shared<clientAdapter>(std::move(inner));
}

// client is a reference to the resource's own pointer, so the result is written in place and no
// value is returned.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  // NewClientAdapter is passed as the factory: the shared routine handles the provider data and
  // the errors, and only this argument ties it to the identity view.
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

}  // namespace iam
