// The identity resources' view of the provider's configured client: the
// operations they call, the default project and the error text of an
// unexpected response, and nothing else. Every identity resource holds a
// clientAPI, filled by Configure.
//
// Only the operations' names are seen here (api/gen/declarations.gen.h);
// a unit that calls one includes api/gen/identity.gen.h, which defines their
// records. The adapter over the generated ClientWithResponses is the one
// unit that sees the whole client.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_CLIENT_API_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_CLIENT_API_H_

#include <memory>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_base.h"

namespace iam {

// An abstract, read-only view: every operation is a const pure virtual, so resources can share one
// object through a pointer to const, and another implementation can take the adapter's place. The
// gen records may stay incomplete here because a function declaration can name an incomplete type
// in its return and reference parameters; a call needs the full definition. An operation added
// here also needs an override in clientAdapter. Editors shortens the generated type's name for
// both classes.
class clientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  // Users and their passwords.
  virtual base::Result<gen::CreateUserResponse> CreateUserWithResponse(const base::Context& ctx,
                                                                       const gen::CreateUserRequest& body,
                                                                       const Editors& editors = {}) const = 0;
  // The empty editors default lets a caller leave the last argument out. It applies to calls made
  // through clientAPI, as the adapter's overrides declare no default.
  virtual base::Result<gen::GetUserResponse> GetUserWithResponse(const base::Context& ctx, std::string_view user_id,
                                                                 const Editors& editors = {}) const = 0;
  // The id is an argument of its own beside the body, and the body is a different type from the
  // create's, so a create request cannot be reused for an update.
  virtual base::Result<gen::UpdateUserResponse> UpdateUserWithResponse(const base::Context& ctx,
                                                                       std::string_view user_id,
                                                                       const gen::UpdateUserRequest& body,
                                                                       const Editors& editors = {}) const = 0;
  // There is no params record, so unlike the custom policy and custom role deletes this one has no
  // Force flag to set.
  virtual base::Result<gen::DeleteUserResponse> DeleteUserWithResponse(const base::Context& ctx,
                                                                       std::string_view user_id,
                                                                       const Editors& editors = {}) const = 0;
  // The password has its own operation and request type, so a caller can set it without building
  // an UpdateUserRequest.
  virtual base::Result<gen::SetUserPasswordResponse> SetUserPasswordWithResponse(
      const base::Context& ctx, std::string_view user_id, const gen::SetPasswordRequest& body,
      const Editors& editors = {}) const = 0;

  // Groups and their members.
  virtual base::Result<gen::CreateGroupResponse> CreateGroupWithResponse(const base::Context& ctx,
                                                                         const gen::IamGroupCreateRequest& body,
                                                                         const Editors& editors = {}) const = 0;
  // Reads the group alone by its id; the members have their own operation, ListGroupMembers.
  virtual base::Result<gen::GetGroupResponse> GetGroupWithResponse(const base::Context& ctx,
                                                                   std::string_view group_id,
                                                                   const Editors& editors = {}) const = 0;
  // The group bodies carry an Iam prefix, IamGroupCreateRequest and IamGroupUpdateRequest, while
  // the responses do not; look for both spellings when tracing a group call.
  virtual base::Result<gen::UpdateGroupResponse> UpdateGroupWithResponse(const base::Context& ctx,
                                                                         std::string_view group_id,
                                                                         const gen::IamGroupUpdateRequest& body,
                                                                         const Editors& editors = {}) const = 0;
  // Like the user delete it takes no params, so a caller has no Force flag to pass for a group.
  virtual base::Result<gen::DeleteGroupResponse> DeleteGroupWithResponse(const base::Context& ctx,
                                                                         std::string_view group_id,
                                                                         const Editors& editors = {}) const = 0;
  // With no params record there is nothing to narrow the list by; a caller looking for one user
  // searches the returned members.
  virtual base::Result<gen::ListGroupMembersResponse> ListGroupMembersWithResponse(
      const base::Context& ctx, std::string_view group_id, const Editors& editors = {}) const = 0;
  // A membership is given by the pair of ids alone, with no body. The group comes first, although
  // the call adds a user.
  virtual base::Result<gen::AddGroupMemberResponse> AddGroupMemberWithResponse(const base::Context& ctx,
                                                                               std::string_view group_id,
                                                                               std::string_view user_id,
                                                                               const Editors& editors = {}) const = 0;
  // Takes the same pair in the same order as AddGroupMember, so the values that made a membership
  // are enough to remove it, and no separate membership id has to be stored.
  virtual base::Result<gen::RemoveGroupMemberResponse> RemoveGroupMemberWithResponse(
      const base::Context& ctx, std::string_view group_id, std::string_view user_id,
      const Editors& editors = {}) const = 0;

  // Role bindings of users (and service accounts) and of groups.
  virtual base::Result<gen::ListRoleBindingsResponse> ListRoleBindingsWithResponse(
      const base::Context& ctx, std::string_view user_id, const gen::ListRoleBindingsParams* params,
      const Editors& editors = {}) const = 0;
  // The receiver of the role is named by user_id and the rest of the grant goes in the body, so
  // one GrantRoleRequest is not tied to a user by this signature.
  virtual base::Result<gen::GrantRoleResponse> GrantRoleWithResponse(const base::Context& ctx,
                                                                     std::string_view user_id,
                                                                     const gen::GrantRoleRequest& body,
                                                                     const Editors& editors = {}) const = 0;
  // A binding is removed by its own id, not by the role's name. A caller has to keep that id from
  // earlier, or find it in the list.
  virtual base::Result<gen::RevokeRoleResponse> RevokeRoleWithResponse(const base::Context& ctx,
                                                                       std::string_view user_id,
                                                                       std::string_view role_binding_id,
                                                                       const Editors& editors = {}) const = 0;
  // The view has no read of a single binding, for groups or for users: to check one, a caller
  // lists them and searches. The params type is the group's own and differs from
  // ListRoleBindingsParams.
  virtual base::Result<gen::ListGroupRoleBindingsResponse> ListGroupRoleBindingsWithResponse(
      const base::Context& ctx, std::string_view group_id, const gen::ListGroupRoleBindingsParams* params,
      const Editors& editors = {}) const = 0;
  // The body is GroupRoleGrantRequest, whose words stand in another order than in the user's
  // GrantRoleRequest; the two are separate types.
  virtual base::Result<gen::GrantGroupRoleResponse> GrantGroupRoleWithResponse(
      const base::Context& ctx, std::string_view group_id, const gen::GroupRoleGrantRequest& body,
      const Editors& editors = {}) const = 0;
  // Needs the group as well as the binding, so a resource has to keep both ids to be able to
  // delete what it granted.
  virtual base::Result<gen::RevokeGroupRoleResponse> RevokeGroupRoleWithResponse(
      const base::Context& ctx, std::string_view group_id, std::string_view role_binding_id,
      const Editors& editors = {}) const = 0;

  // Custom policies and custom roles.
  virtual base::Result<gen::CreateCustomPolicyResponse> CreateCustomPolicyWithResponse(
      const base::Context& ctx, const gen::CustomPolicyCreateRequest& body, const Editors& editors = {}) const = 0;
  // A policy is addressed by policy_id, whereas the custom roles below are addressed by name; a
  // policy's name passed here would compile all the same.
  virtual base::Result<gen::GetCustomPolicyResponse> GetCustomPolicyWithResponse(const base::Context& ctx,
                                                                                 std::string_view policy_id,
                                                                                 const Editors& editors = {}) const = 0;
  // policy_id selects the policy and the body carries the change, in a type separate from
  // CustomPolicyCreateRequest.
  virtual base::Result<gen::UpdateCustomPolicyResponse> UpdateCustomPolicyWithResponse(
      const base::Context& ctx, std::string_view policy_id, const gen::CustomPolicyUpdateRequest& body,
      const Editors& editors = {}) const = 0;
  // params is taken by pointer, so the record must live until the call returns. deleteCustomPolicy
  // passes the address of a local with Force set to true.
  virtual base::Result<gen::DeleteCustomPolicyResponse> DeleteCustomPolicyWithResponse(
      const base::Context& ctx, std::string_view policy_id, const gen::DeleteCustomPolicyParams* params,
      const Editors& editors = {}) const = 0;
  // The role's later calls take a name and no id, so the name is what a caller has to keep after
  // the create.
  virtual base::Result<gen::CreateCustomRoleResponse> CreateCustomRoleWithResponse(
      const base::Context& ctx, const gen::CustomRoleCreateRequest& body, const Editors& editors = {}) const = 0;
  // name is the key of the lookup, and deleteCustomRole likewise takes it from the model's Name
  // and not from an Id.
  virtual base::Result<gen::GetCustomRoleResponse> GetCustomRoleWithResponse(const base::Context& ctx,
                                                                             std::string_view name,
                                                                             const Editors& editors = {}) const = 0;
  // name says which role to change. It has to be the name the role has now; passing a new one
  // addresses a different role.
  virtual base::Result<gen::UpdateCustomRoleResponse> UpdateCustomRoleWithResponse(
      const base::Context& ctx, std::string_view name, const gen::CustomRoleUpdateRequest& body,
      const Editors& editors = {}) const = 0;
  // The role's params are a type of their own, so the record built for a policy delete cannot be
  // passed here, though both have a Force field.
  virtual base::Result<gen::DeleteCustomRoleResponse> DeleteCustomRoleWithResponse(
      const base::Context& ctx, std::string_view name, const gen::DeleteCustomRoleParams* params,
      const Editors& editors = {}) const = 0;

  // Policy attachments and resource policies.
  virtual base::Result<gen::ListPolicyAttachmentsResponse> ListPolicyAttachmentsWithResponse(
      const base::Context& ctx, std::string_view policy_id, const Editors& editors = {}) const = 0;
  // The policy is given by id and the target of the attachment is left to the body. No operation
  // here updates an attachment, so a changed one means a detach and a new attach.
  virtual base::Result<gen::AttachPolicyResponse> AttachPolicyWithResponse(const base::Context& ctx,
                                                                           std::string_view policy_id,
                                                                           const gen::PolicyAttachRequest& body,
                                                                           const Editors& editors = {}) const = 0;
  // Needs the attachment's own id beside the policy's. The view has no read of a single
  // attachment, so a caller without that id has to look through ListPolicyAttachments.
  virtual base::Result<gen::DetachPolicyResponse> DetachPolicyWithResponse(const base::Context& ctx,
                                                                           std::string_view policy_id,
                                                                           std::string_view attachment_id,
                                                                           const Editors& editors = {}) const = 0;
  // One put serves where other objects have a create and an update, as the view has neither for
  // resource policies. There is no id argument either, so what the policy belongs to has to travel
  // in params or the body.
  virtual base::Result<gen::PutResourcePolicyResponse> PutResourcePolicyWithResponse(
      const base::Context& ctx, const gen::PutResourcePolicyParams* params, const gen::ResourcePolicyPutRequest& body,
      const Editors& editors = {}) const = 0;
  // This is the only read of resource policies in the view; a caller that wants one of them picks
  // it from the list.
  virtual base::Result<gen::ListResourcePoliciesResponse> ListResourcePoliciesWithResponse(
      const base::Context& ctx, const gen::ListResourcePoliciesParams* params, const Editors& editors = {}) const = 0;
  // What to delete is described by params alone, in a type separate from those of the put and the
  // list, so a caller fills a new record for each of the three.
  virtual base::Result<gen::DeleteResourcePolicyResponse> DeleteResourcePolicyWithResponse(
      const base::Context& ctx, const gen::DeleteResourcePolicyParams* params, const Editors& editors = {}) const = 0;

  // Service accounts and their signing keys, instance profiles, OIDC
  // providers.
  virtual base::Result<gen::CreateServiceAccountResponse> CreateServiceAccountWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateServiceAccountRequest& body, const Editors& editors = {}) const = 0;
  // From here to the instance profiles, the ids start with the project: an account's id alone is
  // not enough, and a resource has to keep its project for later calls.
  virtual base::Result<gen::GetServiceAccountResponse> GetServiceAccountWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view service_account_id, const Editors& editors = {}) const = 0;
  // Neither id can be changed through this call's arguments; they only select the account, and the
  // changes are in the body.
  virtual base::Result<gen::UpdateServiceAccountResponse> UpdateServiceAccountWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view service_account_id, const gen::UpdateServiceAccountRequest& body, const Editors& editors = {}) const = 0;
  // Takes no params, so there is no Force flag here as there is for policies and roles.
  virtual base::Result<gen::DeleteServiceAccountResponse> DeleteServiceAccountWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view service_account_id, const Editors& editors = {}) const = 0;
  // A key is made under an account, so the account's id has to be known before this call.
  virtual base::Result<gen::CreateSigningKeyResponse> CreateSigningKeyWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view service_account_id, const gen::CreateSigningKeyRequest& body, const Editors& editors = {}) const = 0;
  // All three ids are needed, since a key is addressed within its account and its project.
  virtual base::Result<gen::GetSigningKeyResponse> GetSigningKeyWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view service_account_id, std::string_view key_id, const Editors& editors = {}) const = 0;
  // The view offers create, get and revoke for keys but no update, so replacing a key takes a
  // create and a revoke.
  virtual base::Result<gen::RevokeSigningKeyResponse> RevokeSigningKeyWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view service_account_id, std::string_view key_id, const Editors& editors = {}) const = 0;
  // Only the project is given beside the body; the profile's own id first appears in the calls
  // that follow the create.
  virtual base::Result<gen::CreateInstanceProfileResponse> CreateInstanceProfileWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateInstanceProfileRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetInstanceProfileResponse> GetInstanceProfileWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view instance_profile_id, const Editors& editors = {}) const = 0;
  // The project precedes the profile, and the compiler does not notice the two views swapped.
  virtual base::Result<gen::UpdateInstanceProfileResponse> UpdateInstanceProfileWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view instance_profile_id, const gen::UpdateInstanceProfileRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteInstanceProfileResponse> DeleteInstanceProfileWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view instance_profile_id, const Editors& editors = {}) const = 0;
  // OIDC providers take no project_id in any of their four operations, unlike the accounts, keys
  // and profiles above, so the default project plays no part in these signatures.
  virtual base::Result<gen::CreateOIDCProviderResponse> CreateOIDCProviderWithResponse(const base::Context& ctx, const gen::CreateOIDCProviderRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetOIDCProviderResponse> GetOIDCProviderWithResponse(const base::Context& ctx, std::string_view provider_id, const Editors& editors = {}) const = 0;
  // provider_id selects the provider; the update body is a type separate from the create's.
  virtual base::Result<gen::UpdateOIDCProviderResponse> UpdateOIDCProviderWithResponse(const base::Context& ctx, std::string_view provider_id, const gen::UpdateOIDCProviderRequest& body, const Editors& editors = {}) const = 0;
  // The id alone is enough, and there is no params record to fill.
  virtual base::Result<gen::DeleteOIDCProviderResponse> DeleteOIDCProviderWithResponse(const base::Context& ctx, std::string_view provider_id, const Editors& editors = {}) const = 0;
};

// The clientAPI over the provider's Client (client_api.cpp).
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner);

// Configure of every identity resource: without provider data nothing
// happens; with the provider's Client, `client` becomes an adapter over it;
// other data adds "Internal" / "unexpected provider data type <T>" and
// leaves `client` as it was.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_CLIENT_API_H_
