// What is particular to the identity and access operations of the client:
// the operations the area holds, query order and escaping (required keys,
// nullable records, the integer path parameter), required and optional keys
// of the bodies, the one form body, the DELETE with a JSON body, the actions
// without a body, the e-mail typed fields, and the typed field that each
// declared status fills, the latter against the fake platform over loopback
// HTTP.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/identity.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

using areatest::BodyOf;
using areatest::kServer;
using areatest::PathOf;
using areatest::QueryOf;

// --- The operations of the area -----------------------------------------

const std::vector<areatest::DescribedOp>& IdentityOperations() {
  static const std::vector<areatest::DescribedOp> ops = {
      // Users and passwords.
      {"ListUsers", "GET", "/v1/iam/users"},
      {"CreateUser", "POST", "/v1/iam/users"},
      {"DeleteUser", "DELETE", "/v1/iam/users/{userId}"},
      {"GetUser", "GET", "/v1/iam/users/{userId}"},
      {"UpdateUser", "PATCH", "/v1/iam/users/{userId}"},
      {"SetUserPassword", "POST", "/v1/iam/users/{userId}/password"},
      // Custom policies.
      {"ListCustomPolicies", "GET", "/v1/iam/custom-policies"},
      {"CreateCustomPolicy", "POST", "/v1/iam/custom-policies"},
      {"DeleteCustomPolicy", "DELETE", "/v1/iam/custom-policies/{policyId}"},
      {"GetCustomPolicy", "GET", "/v1/iam/custom-policies/{policyId}"},
      {"UpdateCustomPolicy", "PUT", "/v1/iam/custom-policies/{policyId}"},
      // Custom roles.
      {"ListCustomRoles", "GET", "/v1/iam/custom-roles"},
      {"CreateCustomRole", "POST", "/v1/iam/custom-roles"},
      {"DeleteCustomRole", "DELETE", "/v1/iam/custom-roles/{name}"},
      {"GetCustomRole", "GET", "/v1/iam/custom-roles/{name}"},
      {"UpdateCustomRole", "PUT", "/v1/iam/custom-roles/{name}"},
      // Policy attachments and versions.
      {"ListPolicyAttachments", "GET", "/v1/iam/custom-policies/{policyId}/attachments"},
      {"AttachPolicy", "POST", "/v1/iam/custom-policies/{policyId}/attachments"},
      {"DetachPolicy", "DELETE", "/v1/iam/custom-policies/{policyId}/attachments/{attachmentId}"},
      {"ListPolicyVersions", "GET", "/v1/iam/custom-policies/{policyId}/versions"},
      {"GetPolicyVersion", "GET", "/v1/iam/custom-policies/{policyId}/versions/{version}"},
      {"RestorePolicyVersion", "POST", "/v1/iam/custom-policies/{policyId}/versions/{version}/restore"},
      // Groups and memberships.
      {"ListGroups", "GET", "/v1/iam/groups"},
      {"CreateGroup", "POST", "/v1/iam/groups"},
      {"DeleteGroup", "DELETE", "/v1/iam/groups/{groupId}"},
      {"GetGroup", "GET", "/v1/iam/groups/{groupId}"},
      {"UpdateGroup", "PATCH", "/v1/iam/groups/{groupId}"},
      {"ListGroupMembers", "GET", "/v1/iam/groups/{groupId}/members"},
      {"RemoveGroupMember", "DELETE", "/v1/iam/groups/{groupId}/members/{userId}"},
      {"AddGroupMember", "PUT", "/v1/iam/groups/{groupId}/members/{userId}"},
      // Role bindings and project members.
      {"ListGroupRoleBindings", "GET", "/v1/iam/groups/{groupId}/role-bindings"},
      {"GrantGroupRole", "POST", "/v1/iam/groups/{groupId}/role-bindings"},
      {"RevokeGroupRole", "DELETE", "/v1/iam/groups/{groupId}/role-bindings/{roleBindingId}"},
      {"ListAllRoleBindings", "GET", "/v1/iam/role-bindings"},
      {"ListRoleBindings", "GET", "/v1/iam/users/{userId}/role-bindings"},
      {"GrantRole", "POST", "/v1/iam/users/{userId}/role-bindings"},
      {"RevokeRole", "DELETE", "/v1/iam/users/{userId}/role-bindings/{roleBindingId}"},
      {"ListProjectMembers", "GET", "/v1/projects/{projectId}/members"},
      // Service accounts and signing keys.
      {"ListServiceAccounts", "GET", "/v1/projects/{projectId}/iam/service-accounts"},
      {"CreateServiceAccount", "POST", "/v1/projects/{projectId}/iam/service-accounts"},
      {"DeleteServiceAccount", "DELETE", "/v1/projects/{projectId}/iam/service-accounts/{serviceAccountId}"},
      {"GetServiceAccount", "GET", "/v1/projects/{projectId}/iam/service-accounts/{serviceAccountId}"},
      {"UpdateServiceAccount", "PATCH", "/v1/projects/{projectId}/iam/service-accounts/{serviceAccountId}"},
      {"ListSigningKeys", "GET", "/v1/projects/{projectId}/iam/service-accounts/{serviceAccountId}/keys"},
      {"CreateSigningKey", "POST", "/v1/projects/{projectId}/iam/service-accounts/{serviceAccountId}/keys"},
      {"RevokeSigningKey", "DELETE", "/v1/projects/{projectId}/iam/service-accounts/{serviceAccountId}/keys/{keyId}"},
      {"GetSigningKey", "GET", "/v1/projects/{projectId}/iam/service-accounts/{serviceAccountId}/keys/{keyId}"},
      // Instance profiles.
      {"ListInstanceProfiles", "GET", "/v1/projects/{projectId}/iam/instance-profiles"},
      {"CreateInstanceProfile", "POST", "/v1/projects/{projectId}/iam/instance-profiles"},
      {"DeleteInstanceProfile", "DELETE", "/v1/projects/{projectId}/iam/instance-profiles/{instanceProfileId}"},
      {"GetInstanceProfile", "GET", "/v1/projects/{projectId}/iam/instance-profiles/{instanceProfileId}"},
      {"UpdateInstanceProfile", "PATCH", "/v1/projects/{projectId}/iam/instance-profiles/{instanceProfileId}"},
      // OIDC identity providers.
      {"ListOIDCProviders", "GET", "/v1/iam/oidc-providers"},
      {"CreateOIDCProvider", "POST", "/v1/iam/oidc-providers"},
      {"DeleteOIDCProvider", "DELETE", "/v1/iam/oidc-providers/{providerId}"},
      {"GetOIDCProvider", "GET", "/v1/iam/oidc-providers/{providerId}"},
      {"UpdateOIDCProvider", "PATCH", "/v1/iam/oidc-providers/{providerId}"},
      // Resource policies, organization guardrails and permission boundaries.
      {"ListOrgGuardrails", "GET", "/v1/iam/org-guardrails"},
      {"DeleteOrgGuardrail", "DELETE", "/v1/iam/org-guardrails/{orgId}"},
      {"GetOrgGuardrail", "GET", "/v1/iam/org-guardrails/{orgId}"},
      {"PutOrgGuardrail", "PUT", "/v1/iam/org-guardrails/{orgId}"},
      {"DeleteResourcePolicy", "DELETE", "/v1/iam/resource-policies"},
      {"ListResourcePolicies", "GET", "/v1/iam/resource-policies"},
      {"PutResourcePolicy", "PUT", "/v1/iam/resource-policies"},
      {"DeletePermissionBoundary", "DELETE", "/v1/iam/users/{uid}/permission-boundary"},
      {"GetPermissionBoundary", "GET", "/v1/iam/users/{uid}/permission-boundary"},
      {"PutPermissionBoundary", "PUT", "/v1/iam/users/{uid}/permission-boundary"},
      // Managed policies, role and action catalogs and policy simulation.
      {"ListIamActions", "GET", "/v1/iam/actions"},
      {"ListManagedPolicies", "GET", "/v1/iam/managed-policies"},
      {"GetManagedPolicy", "GET", "/v1/iam/managed-policies/{name}"},
      {"ListPolicies", "GET", "/v1/iam/policies"},
      {"ListRoles", "GET", "/v1/iam/roles"},
      {"GetRolePolicy", "GET", "/v1/iam/roles/{name}/policy"},
      {"SimulatePolicy", "POST", "/v1/iam/simulate"},
      // Multi-factor authentication, user sessions and personal access tokens.
      {"DisableMfaTotp", "DELETE", "/v1/iam/users/{userId}/mfa/totp"},
      {"EnrollMfaTotp", "POST", "/v1/iam/users/{userId}/mfa/totp/enroll"},
      {"VerifyMfaTotp", "POST", "/v1/iam/users/{userId}/mfa/totp/verify"},
      {"ListSessions", "GET", "/v1/iam/users/{userId}/sessions"},
      {"RevokeAllSessions", "POST", "/v1/iam/users/{userId}/sessions/actions/revoke-all"},
      {"ListPersonalAccessTokens", "GET", "/v1/iam/users/{userId}/tokens"},
      {"CreatePersonalAccessToken", "POST", "/v1/iam/users/{userId}/tokens"},
      {"RevokePersonalAccessToken", "DELETE", "/v1/iam/users/{userId}/tokens/{tokenId}"},
      {"GetPersonalAccessToken", "GET", "/v1/iam/users/{userId}/tokens/{tokenId}"},
      // Password sign-in, automation sessions and bootstrap recovery.
      {"GetBootstrapPasswordStatus", "GET", "/v1/admin/iam/bootstrap-password-status"},
      {"CreateAutomationSession", "POST", "/v1/iam/automation-session"},
      {"ResetBootstrapMfa", "POST", "/v1/iam/bootstrap-mfa-reset"},
      {"ResetBootstrapPassword", "POST", "/v1/iam/bootstrap-password-reset"},
      {"Login", "POST", "/v1/iam/login"},
      {"Logout", "POST", "/v1/iam/logout"},
      {"GetMe", "GET", "/v1/iam/me"},
      {"ListSignInProviders", "GET", "/v1/iam/sign-in-providers"},
      // Browser front login and OIDC sign-in.
      {"AuthorizeSubstrateFront", "GET", "/v1/iam/authorize"},
      {"FrontLoginPage", "GET", "/v1/iam/front-login"},
      {"FrontLoginSubmit", "POST", "/v1/iam/front-login"},
      {"FrontLogout", "GET", "/v1/iam/front-logout"},
      {"OidcExchange", "POST", "/v1/iam/oidc/exchange"},
      {"OidcCallback", "GET", "/v1/iam/oidc/{providerName}/callback"},
      {"OidcBeginLogin", "GET", "/v1/iam/oidc/{providerName}/login"},
      // Grant requests.
      {"ListGrantRequests", "GET", "/v1/iam/grant-requests"},
      {"CreateGrantRequest", "POST", "/v1/iam/grant-requests"},
      {"GetGrantRequest", "GET", "/v1/iam/grant-requests/{grantRequestId}"},
      {"ApproveGrantRequest", "POST", "/v1/iam/grant-requests/{grantRequestId}/approve"},
      {"CancelGrantRequest", "POST", "/v1/iam/grant-requests/{grantRequestId}/cancel"},
      {"DenyGrantRequest", "POST", "/v1/iam/grant-requests/{grantRequestId}/deny"},
  };
  return ops;
}

TEST(IdentityOperations, AreaHoldsExactlyTheIdentityOperations) {
  std::set<areatest::DescribedOp> want(IdentityOperations().begin(), IdentityOperations().end());
  ASSERT_EQ(want.size(), 104u);
  std::set<areatest::DescribedOp> got;
  for (const auto& [name, op] : areatest::AreaOperations("identity")) got.insert({name, op.first, op.second});
  EXPECT_EQ(got.size(), 104u);
  for (const auto& op : want) EXPECT_TRUE(got.count(op)) << "missing: " << op.name << " " << op.method << " " << op.path;
  for (const auto& op : got) EXPECT_TRUE(want.count(op)) << "unexpected: " << op.name << " " << op.method << " " << op.path;
}

TEST(IdentityOperations, EveryOneIsInThePlatformsOperationList) {
  const auto platform = areatest::PlatformOperations();
  if (platform.empty()) GTEST_SKIP() << "operations.tsv is not beside the descriptions";
  std::set<areatest::DescribedOp> listed;
  for (const auto& [name, op] : platform) {
    listed.insert({name, op.first, op.second});
  }
  for (const auto& op : IdentityOperations()) EXPECT_TRUE(listed.count(op)) << op.name << " " << op.method << " " << op.path;
}

// --- Query strings and path escaping ------------------------------------

TEST(IdentityRequests, QueryOrderAndEscaping) {
  const areatest::QueryCase cases[] = {
      // Users and the paged per-user lists.
      {"ListUsers without a record", [] { return NewListUsersRequest(kServer, nullptr); }, "/base/v1/iam/users", ""},
      {"ListUsers with both keys null",
       [] {
         ListUsersParams p;
         return NewListUsersRequest(kServer, &p);
       },
       "/base/v1/iam/users", ""},
      {"ListUsers limit then page_token",
       [] {
         ListUsersParams p{.Limit = 25, .PageToken = "a b/c"};
         return NewListUsersRequest(kServer, &p);
       },
       "/base/v1/iam/users", "limit=25&page_token=a+b%2Fc"},
      {"a userId holding a slash stays one segment", [] { return NewGetUserRequest(kServer, "u/1"); },
       "/base/v1/iam/users/u%2F1", ""},
      {"SetUserPassword below the user", [] { return NewSetUserPasswordRequest(kServer, "u 1", SetPasswordRequest{}); },
       "/base/v1/iam/users/u%201/password", ""},
      {"ListSessions limit then page_token",
       [] {
         ListSessionsParams p{.Limit = 2, .PageToken = "t"};
         return NewListSessionsRequest(kServer, "u1", &p);
       },
       "/base/v1/iam/users/u1/sessions", "limit=2&page_token=t"},
      {"ListPersonalAccessTokens without a record", [] { return NewListPersonalAccessTokensRequest(kServer, "u1", nullptr); },
       "/base/v1/iam/users/u1/tokens", ""},
      {"GetPersonalAccessToken userId then tokenId", [] { return NewGetPersonalAccessTokenRequest(kServer, "u/1", "t/2"); },
       "/base/v1/iam/users/u%2F1/tokens/t%2F2", ""},
      // Custom policies and roles.
      {"ListCustomPolicies sends both required keys in order",
       [] {
         ListCustomPoliciesParams p{.ScopeType = ListCustomPoliciesParamsScopeType::kOrganization, .ScopeId = "org 1"};
         return NewListCustomPoliciesRequest(kServer, &p);
       },
       "/base/v1/iam/custom-policies", "scopeType=organization&scopeId=org+1"},
      {"ListCustomPolicies sends an empty scopeId",
       [] {
         ListCustomPoliciesParams p{.ScopeType = ListCustomPoliciesParamsScopeType::kProject};
         return NewListCustomPoliciesRequest(kServer, &p);
       },
       "/base/v1/iam/custom-policies", "scopeType=project&scopeId="},
      {"ListCustomPolicies without a record sends no query, required keys included",
       [] { return NewListCustomPoliciesRequest(kServer, nullptr); }, "/base/v1/iam/custom-policies", ""},
      {"DeleteCustomPolicy force false",
       [] {
         DeleteCustomPolicyParams p{.Force = false};
         return NewDeleteCustomPolicyRequest(kServer, "p/1", &p);
       },
       "/base/v1/iam/custom-policies/p%2F1", "force=false"},
      {"DeleteCustomPolicy force null",
       [] {
         DeleteCustomPolicyParams p;
         return NewDeleteCustomPolicyRequest(kServer, "p1", &p);
       },
       "/base/v1/iam/custom-policies/p1", ""},
      {"DeleteCustomRole force true, the name escaped",
       [] {
         DeleteCustomRoleParams p{.Force = true};
         return NewDeleteCustomRoleRequest(kServer, "ops/admin?x", &p);
       },
       "/base/v1/iam/custom-roles/ops%2Fadmin%3Fx", "force=true"},
      {"DeleteCustomRole without a record", [] { return NewDeleteCustomRoleRequest(kServer, "r", nullptr); },
       "/base/v1/iam/custom-roles/r", ""},
      // The integer path parameter.
      {"GetPolicyVersion 7", [] { return NewGetPolicyVersionRequest(kServer, "p1", 7); },
       "/base/v1/iam/custom-policies/p1/versions/7", ""},
      {"GetPolicyVersion 0", [] { return NewGetPolicyVersionRequest(kServer, "p1", 0); },
       "/base/v1/iam/custom-policies/p1/versions/0", ""},
      {"GetPolicyVersion -2", [] { return NewGetPolicyVersionRequest(kServer, "p1", -2); },
       "/base/v1/iam/custom-policies/p1/versions/-2", ""},
      {"RestorePolicyVersion puts restore after the number", [] { return NewRestorePolicyVersionRequest(kServer, "p/1", 12); },
       "/base/v1/iam/custom-policies/p%2F1/versions/12/restore", ""},
      {"DetachPolicy policyId then attachmentId", [] { return NewDetachPolicyRequest(kServer, "p/1", "a/2"); },
       "/base/v1/iam/custom-policies/p%2F1/attachments/a%2F2", ""},
      // Groups and role bindings.
      {"RemoveGroupMember groupId then userId", [] { return NewRemoveGroupMemberRequest(kServer, "g/1", "u/2"); },
       "/base/v1/iam/groups/g%2F1/members/u%2F2", ""},
      {"ListAllRoleBindings scopeType and limit",
       [] {
         ListAllRoleBindingsParams p{.ScopeType = ListAllRoleBindingsParamsScopeType::kInstall, .Limit = 50};
         return NewListAllRoleBindingsRequest(kServer, &p);
       },
       "/base/v1/iam/role-bindings", "scopeType=install&limit=50"},
      {"ListAllRoleBindings all six in order",
       [] {
         ListAllRoleBindingsParams p{.UserId = "u1", .ScopeType = "region", .ScopeId = "s1", .Role = "viewer", .Limit = 1,
                                     .PageToken = "t"};
         return NewListAllRoleBindingsRequest(kServer, &p);
       },
       "/base/v1/iam/role-bindings", "userId=u1&scopeType=region&scopeId=s1&role=viewer&limit=1&page_token=t"},
      {"ListAllRoleBindings role alone",
       [] {
         ListAllRoleBindingsParams p{.Role = "project:admin"};
         return NewListAllRoleBindingsRequest(kServer, &p);
       },
       "/base/v1/iam/role-bindings", "role=project%3Aadmin"},
      {"ListAllRoleBindings with nothing set",
       [] {
         ListAllRoleBindingsParams p;
         return NewListAllRoleBindingsRequest(kServer, &p);
       },
       "/base/v1/iam/role-bindings", ""},
      {"ListRoleBindings limit 0 and an empty page_token",
       [] {
         ListRoleBindingsParams p{.Limit = 0, .PageToken = ""};
         return NewListRoleBindingsRequest(kServer, "u1", &p);
       },
       "/base/v1/iam/users/u1/role-bindings", "limit=0&page_token="},
      {"ListGroupRoleBindings page_token alone",
       [] {
         ListGroupRoleBindingsParams p{.PageToken = "next"};
         return NewListGroupRoleBindingsRequest(kServer, "g1", &p);
       },
       "/base/v1/iam/groups/g1/role-bindings", "page_token=next"},
      {"RevokeGroupRole groupId then roleBindingId", [] { return NewRevokeGroupRoleRequest(kServer, "g1", "rb/1"); },
       "/base/v1/iam/groups/g1/role-bindings/rb%2F1", ""},
      {"ListProjectMembers limit then page_token",
       [] {
         ListProjectMembersParams p{.Limit = 3, .PageToken = "x"};
         return NewListProjectMembersRequest(kServer, "p 1", &p);
       },
       "/base/v1/projects/p%201/members", "limit=3&page_token=x"},
      // Service accounts, keys and instance profiles.
      {"ListSigningKeys with 0 and an empty token",
       [] {
         ListSigningKeysParams p{.Limit = 0, .PageToken = ""};
         return NewListSigningKeysRequest(kServer, "p1", "sa1", &p);
       },
       "/base/v1/projects/p1/iam/service-accounts/sa1/keys", "limit=0&page_token="},
      {"GetSigningKey three segments", [] { return NewGetSigningKeyRequest(kServer, "p1", "sa/1", "k/1"); },
       "/base/v1/projects/p1/iam/service-accounts/sa%2F1/keys/k%2F1", ""},
      {"ListServiceAccounts with both keys null",
       [] {
         ListServiceAccountsParams p;
         return NewListServiceAccountsRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/iam/service-accounts", ""},
      {"ListInstanceProfiles limit then page_token",
       [] {
         ListInstanceProfilesParams p{.Limit = 10, .PageToken = "t"};
         return NewListInstanceProfilesRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/iam/instance-profiles", "limit=10&page_token=t"},
      {"GetInstanceProfile id escaped", [] { return NewGetInstanceProfileRequest(kServer, "p1", "ip/1"); },
       "/base/v1/projects/p1/iam/instance-profiles/ip%2F1", ""},
      {"GetOIDCProvider id escaped", [] { return NewGetOIDCProviderRequest(kServer, "op/1"); },
       "/base/v1/iam/oidc-providers/op%2F1", ""},
      // Resource policies, guardrails, boundaries.
      {"PutResourcePolicy escapes the ARN's : and /",
       [] {
         PutResourcePolicyParams p{.ResourceArn = "vrn:compute:p1:instance/i-1"};
         return NewPutResourcePolicyRequest(kServer, &p, ResourcePolicyPutRequest{});
       },
       "/base/v1/iam/resource-policies", "resourceArn=vrn%3Acompute%3Ap1%3Ainstance%2Fi-1"},
      {"PutResourcePolicy sends an empty ARN",
       [] {
         PutResourcePolicyParams p;
         return NewPutResourcePolicyRequest(kServer, &p, ResourcePolicyPutRequest{});
       },
       "/base/v1/iam/resource-policies", "resourceArn="},
      {"DeleteResourcePolicy sends an empty ARN",
       [] {
         DeleteResourcePolicyParams p;
         return NewDeleteResourcePolicyRequest(kServer, &p);
       },
       "/base/v1/iam/resource-policies", "resourceArn="},
      {"DeleteResourcePolicy without a record goes out without the ARN",
       [] { return NewDeleteResourcePolicyRequest(kServer, nullptr); }, "/base/v1/iam/resource-policies", ""},
      {"ListResourcePolicies all three in order",
       [] {
         ListResourcePoliciesParams p{.ScopeType = ListResourcePoliciesParamsScopeType::kProject, .ScopeId = "p1",
                                      .ResourceArn = "vrn:a/b"};
         return NewListResourcePoliciesRequest(kServer, &p);
       },
       "/base/v1/iam/resource-policies", "scopeType=project&scopeId=p1&resourceArn=vrn%3Aa%2Fb"},
      {"ListResourcePolicies resourceArn alone",
       [] {
         ListResourcePoliciesParams p{.ResourceArn = "vrn:x"};
         return NewListResourcePoliciesRequest(kServer, &p);
       },
       "/base/v1/iam/resource-policies", "resourceArn=vrn%3Ax"},
      {"ListResourcePolicies with nothing set",
       [] {
         ListResourcePoliciesParams p;
         return NewListResourcePoliciesRequest(kServer, &p);
       },
       "/base/v1/iam/resource-policies", ""},
      {"GetOrgGuardrail orgId escaped", [] { return NewGetOrgGuardrailRequest(kServer, "o/1"); },
       "/base/v1/iam/org-guardrails/o%2F1", ""},
      {"GetPermissionBoundary uid escaped", [] { return NewGetPermissionBoundaryRequest(kServer, "u/1"); },
       "/base/v1/iam/users/u%2F1/permission-boundary", ""},
      // Catalogs.
      {"ListIamActions resourceType then available",
       [] {
         ListIamActionsParams p{.ResourceType = "compute:instance", .Available = true};
         return NewListIamActionsRequest(kServer, &p);
       },
       "/base/v1/iam/actions", "resourceType=compute%3Ainstance&available=true"},
      {"ListIamActions available false",
       [] {
         ListIamActionsParams p{.Available = false};
         return NewListIamActionsRequest(kServer, &p);
       },
       "/base/v1/iam/actions", "available=false"},
      {"ListIamActions without a record", [] { return NewListIamActionsRequest(kServer, nullptr); }, "/base/v1/iam/actions", ""},
      {"GetRolePolicy name between roles and policy", [] { return NewGetRolePolicyRequest(kServer, "org/admin"); },
       "/base/v1/iam/roles/org%2Fadmin/policy", ""},
      {"GetManagedPolicy name escaped", [] { return NewGetManagedPolicyRequest(kServer, "a b"); },
       "/base/v1/iam/managed-policies/a%20b", ""},
      // Browser and OIDC sign-in.
      {"AuthorizeSubstrateFront with an action",
       [] {
         AuthorizeSubstrateFrontParams p{.Action = AuthorizeSubstrateFrontParamsAction::kAdminReadSubstrateSecrets};
         return NewAuthorizeSubstrateFrontRequest(kServer, &p);
       },
       "/base/v1/iam/authorize", "action=admin%3AReadSubstrateSecrets"},
      {"AuthorizeSubstrateFront with an empty action",
       [] {
         AuthorizeSubstrateFrontParams p;
         return NewAuthorizeSubstrateFrontRequest(kServer, &p);
       },
       "/base/v1/iam/authorize", "action="},
      {"AuthorizeSubstrateFront without a record", [] { return NewAuthorizeSubstrateFrontRequest(kServer, nullptr); },
       "/base/v1/iam/authorize", ""},
      {"FrontLoginPage rd",
       [] {
         FrontLoginPageParams p{.Rd = "/console?x=1"};
         return NewFrontLoginPageRequest(kServer, &p);
       },
       "/base/v1/iam/front-login", "rd=%2Fconsole%3Fx%3D1"},
      {"FrontLogout without rd",
       [] {
         FrontLogoutParams p;
         return NewFrontLogoutRequest(kServer, &p);
       },
       "/base/v1/iam/front-logout", ""},
      {"OidcBeginLogin post_login, the provider escaped",
       [] {
         OidcBeginLoginParams p{.PostLogin = "/home"};
         return NewOidcBeginLoginRequest(kServer, "corp/sso", &p);
       },
       "/base/v1/iam/oidc/corp%2Fsso/login", "post_login=%2Fhome"},
      {"OidcCallback state and error, code null",
       [] {
         OidcCallbackParams p{.State = "s1", .Error = "access_denied"};
         return NewOidcCallbackRequest(kServer, "corp", &p);
       },
       "/base/v1/iam/oidc/corp/callback", "state=s1&error=access_denied"},
      {"OidcCallback all four in order",
       [] {
         OidcCallbackParams p{.State = "", .Code = "c", .Error = "e", .ErrorDescription = "a b"};
         return NewOidcCallbackRequest(kServer, "corp", &p);
       },
       "/base/v1/iam/oidc/corp/callback", "state=&code=c&error=e&error_description=a+b"},
      {"OidcCallback without a record sends no state", [] { return NewOidcCallbackRequest(kServer, "corp", nullptr); },
       "/base/v1/iam/oidc/corp/callback", ""},
      // Grant requests.
      {"ListGrantRequests all five in order",
       [] {
         ListGrantRequestsParams p{.ScopeType = ListGrantRequestsParamsScopeType::kOrganization, .ScopeId = "o1",
                                   .Status = ListGrantRequestsParamsStatus::kPending, .Limit = 100, .PageToken = "t"};
         return NewListGrantRequestsRequest(kServer, &p);
       },
       "/base/v1/iam/grant-requests", "scopeType=organization&scopeId=o1&status=pending&limit=100&page_token=t"},
      {"ListGrantRequests sends a status outside the enumeration",
       [] {
         ListGrantRequestsParams p{.Status = "revoked"};
         return NewListGrantRequestsRequest(kServer, &p);
       },
       "/base/v1/iam/grant-requests", "status=revoked"},
      {"ListGrantRequests with nothing set",
       [] {
         ListGrantRequestsParams p;
         return NewListGrantRequestsRequest(kServer, &p);
       },
       "/base/v1/iam/grant-requests", ""},
      {"ApproveGrantRequest id escaped", [] { return NewApproveGrantRequestRequest(kServer, "gr/1", GrantRequestDecision{}); },
       "/base/v1/iam/grant-requests/gr%2F1/approve", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = c.build();
    ASSERT_TRUE(request) << request.error().Text();
    EXPECT_EQ(PathOf(request->url), c.path);
    EXPECT_EQ(QueryOf(request->url), c.query);
  }
}

// --- Request bodies -----------------------------------------------------

TEST(IdentityRequests, RequiredKeysAlwaysOptionalKeysWhenSet) {
  const areatest::BodyCase cases[] = {
      // Users.
      {"CreateUser without a password", [] { return NewCreateUserRequest(kServer, CreateUserRequest{.DisplayName = "", .Email = "a@b.example"}); },
       "POST", R"({"displayName":"","email":"a@b.example"})"},
      {"CreateUser with an empty password",
       [] { return NewCreateUserRequest(kServer, CreateUserRequest{.DisplayName = "A", .Email = "a@b.example", .Password = ""}); }, "POST",
       R"({"displayName":"A","email":"a@b.example","password":""})"},
      {"CreateUser sends the bare address of a named one",
       [] { return NewCreateUserRequest(kServer, CreateUserRequest{.DisplayName = "A", .Email = "Ann Lee <ann@b.example>"}); }, "POST",
       R"({"displayName":"A","email":"ann@b.example"})"},
      {"UpdateUser with every key null", [] { return NewUpdateUserRequest(kServer, "u1", UpdateUserRequest{}); }, "PATCH", R"({})"},
      {"UpdateUser with an empty displayName and a state",
       [] { return NewUpdateUserRequest(kServer, "u1", UpdateUserRequest{.DisplayName = "", .State = UpdateUserRequestState::kSuspended}); },
       "PATCH", R"({"displayName":"","state":"suspended"})"},
      {"SetUserPassword carries an empty password", [] { return NewSetUserPasswordRequest(kServer, "u1", SetPasswordRequest{}); },
       "POST", R"({"password":""})"},
      // Policy statements.
      {"CreateCustomPolicy with statements never set writes null",
       [] { return NewCreateCustomPolicyRequest(kServer, CustomPolicyCreateRequest{}); }, "POST",
       R"({"name":"","scopeId":"","scopeType":"","statements":null})"},
      {"UpdateCustomPolicy with an empty list and an empty description",
       [] {
         return NewUpdateCustomPolicyRequest(kServer, "p1",
                                             CustomPolicyUpdateRequest{.Description = "", .Statements = List<PolicyStatement>::Empty()});
       },
       "PUT", R"({"description":"","statements":[]})"},
      {"a statement with empty actions, null conditions and a bare condition",
       [] {
         PolicyStatement s{.Actions = List<std::string>::Empty(), .Effect = PolicyStatementEffect::kPermit};
         PolicyStatement t{.Conditions = List<StatementCondition>{StatementCondition{}}, .Effect = PolicyStatementEffect::kForbid,
                           .NotActions = List<std::string>{"iam:*"},
                           .Resources = StatementResources{.Arns = List<std::string>::Empty(), .Kind = StatementResourcesKind::kNotArns}};
         return NewUpdateCustomPolicyRequest(kServer, "p1", CustomPolicyUpdateRequest{.Statements = {s, t}});
       },
       "PUT",
       R"({"statements":[{"actions":[],"effect":"permit"},)"
       R"({"conditions":[{"key":"","op":""}],"effect":"forbid","notActions":["iam:*"],"resources":{"arns":[],"kind":"notArns"}}]})"},
      {"a condition with value and values together, principals with ref",
       [] {
         PolicyStatement s{.Conditions = List<StatementCondition>{StatementCondition{
                               .Key = "aws:SourceIp", .Op = StatementConditionOp::kIpAddress, .Value = "10.0.0.0/8", .Values = List<std::string>{"a"}}},
                           .Effect = PolicyStatementEffect::kPermit,
                           .Principals = StatementPrincipals{.Kind = StatementPrincipalsKind::kGroup, .Ref = "g1"}};
         return NewCreateCustomRoleRequest(kServer, CustomRoleCreateRequest{.Name = "r", .ScopeType = CustomRoleCreateRequestScopeType::kProject,
                                                                            .Statements = {s}});
       },
       "POST",
       R"({"name":"r","scopeType":"project","statements":[{"conditions":[{"key":"aws:SourceIp","op":"ipAddress","value":"10.0.0.0/8",)"
       R"("values":["a"]}],"effect":"permit","principals":{"kind":"group","ref":"g1"}}]})"},
      {"UpdateCustomRole with statements never set", [] { return NewUpdateCustomRoleRequest(kServer, "r", CustomRoleUpdateRequest{}); },
       "PUT", R"({"statements":null})"},
      {"AttachPolicy with expiresAt null", [] { return NewAttachPolicyRequest(kServer, "p1", PolicyAttachRequest{}); }, "POST",
       R"({"targetKind":"","targetRef":""})"},
      // Groups and bindings.
      {"CreateGroup with an empty name", [] { return NewCreateGroupRequest(kServer, IamGroupCreateRequest{}); }, "POST", R"({"name":""})"},
      {"UpdateGroup with description null", [] { return NewUpdateGroupRequest(kServer, "g1", IamGroupUpdateRequest{}); }, "PATCH", R"({})"},
      {"UpdateGroup with an empty description",
       [] { return NewUpdateGroupRequest(kServer, "g1", IamGroupUpdateRequest{.Description = ""}); }, "PATCH", R"({"description":""})"},
      {"GrantRole with role and scopeType only",
       [] { return NewGrantRoleRequest(kServer, "u1", GrantRoleRequest{.Role = "viewer", .ScopeType = GrantRoleRequestScopeType::kInstall}); },
       "POST", R"({"role":"viewer","scopeType":"install"})"},
      {"GrantGroupRole with an empty scopeId",
       [] {
         return NewGrantGroupRoleRequest(kServer, "g1", GroupRoleGrantRequest{.Role = "r", .ScopeId = "", .ScopeType = "region"});
       },
       "POST", R"({"role":"r","scopeId":"","scopeType":"region"})"},
      // Service accounts, keys, profiles.
      {"CreateServiceAccount with an empty displayName",
       [] { return NewCreateServiceAccountRequest(kServer, "p1", CreateServiceAccountRequest{}); }, "POST", R"({"displayName":""})"},
      {"UpdateServiceAccount with state alone",
       [] {
         return NewUpdateServiceAccountRequest(kServer, "p1", "sa1",
                                               UpdateServiceAccountRequest{.State = UpdateServiceAccountRequestState::kDisabled});
       },
       "PATCH", R"({"state":"disabled"})"},
      {"CreateSigningKey with neither key", [] { return NewCreateSigningKeyRequest(kServer, "p1", "sa1", CreateSigningKeyRequest{}); },
       "POST", R"({})"},
      {"CreateInstanceProfile with a ttl of 0",
       [] { return NewCreateInstanceProfileRequest(kServer, "p1", CreateInstanceProfileRequest{.CredentialTtlSeconds = 0}); }, "POST",
       R"({"credentialTtlSeconds":0,"displayName":"","name":"","serviceAccountId":"","trustPolicy":""})"},
      {"UpdateInstanceProfile with the ttl alone",
       [] {
         return NewUpdateInstanceProfileRequest(kServer, "p1", "ip1", UpdateInstanceProfileRequest{.CredentialTtlSeconds = 900});
       },
       "PATCH", R"({"credentialTtlSeconds":900})"},
      // OIDC providers.
      {"CreateOIDCProvider with empty required strings",
       [] { return NewCreateOIDCProviderRequest(kServer, CreateOIDCProviderRequest{}); }, "POST",
       R"({"clientId":"","clientSecretRef":"","displayName":"","issuerUrl":"","name":""})"},
      {"CreateOIDCProvider with jitEnabled false, empty scopes and a claim mapping",
       [] {
         return NewCreateOIDCProviderRequest(kServer, CreateOIDCProviderRequest{.ClaimMapping = OIDCClaimMapping{}, .JitEnabled = false,
                                                                                .Scopes = List<std::string>::Empty()});
       },
       "POST",
       R"({"claimMapping":{"displayName":"","email":"","externalId":""},"clientId":"","clientSecretRef":"","displayName":"",)"
       R"("issuerUrl":"","jitEnabled":false,"name":"","scopes":[]})"},
      {"UpdateOIDCProvider with nothing set", [] { return NewUpdateOIDCProviderRequest(kServer, "op1", UpdateOIDCProviderRequest{}); },
       "PATCH", R"({})"},
      {"UpdateOIDCProvider with jitEnabled false and a state",
       [] {
         return NewUpdateOIDCProviderRequest(kServer, "op1",
                                             UpdateOIDCProviderRequest{.JitEnabled = false, .State = UpdateOIDCProviderRequestState::kDisabled});
       },
       "PATCH", R"({"jitEnabled":false,"state":"disabled"})"},
      // Guardrails, boundaries, resource policies.
      {"PutOrgGuardrail with statements never set", [] { return NewPutOrgGuardrailRequest(kServer, "o1", PutOrgGuardrailJSONRequestBody{}); },
       "PUT", R"({"statements":null})"},
      {"PutPermissionBoundary with an empty list",
       [] {
         return NewPutPermissionBoundaryRequest(kServer, "u1", PutPermissionBoundaryJSONRequestBody{.Actions = List<std::string>::Empty()});
       },
       "PUT", R"({"actions":[]})"},
      {"PutResourcePolicy keeps the ARN out of the body",
       [] {
         PutResourcePolicyParams p{.ResourceArn = "vrn:x"};
         return NewPutResourcePolicyRequest(kServer, &p, ResourcePolicyPutRequest{.Statements = List<PolicyStatement>::Empty()});
       },
       "PUT", R"({"statements":[]})"},
      // Simulation.
      {"SimulatePolicy without context or resourceArn", [] { return NewSimulatePolicyRequest(kServer, SimulateRequest{}); }, "POST",
       R"({"action":"","principalId":""})"},
      {"SimulatePolicy with an empty context", [] { return NewSimulatePolicyRequest(kServer, SimulateRequest{.Context = SimulateRequestContext{}}); },
       "POST", R"({"action":"","context":{},"principalId":""})"},
      {"SimulatePolicy with a full context",
       [] {
         auto at = ParseTime("2024-05-01T10:00:00+02:00");
         return NewSimulatePolicyRequest(
             kServer, SimulateRequest{.Action = "compute:StartInstance",
                                      .Context = SimulateRequestContext{.CurrentTime = *at, .MfaPresent = false, .SourceIp = "10.0.0.1",
                                                                        .Tags = Map<std::string>{{"b", "2"}, {"a", "1"}}},
                                      .PrincipalId = "u1",
                                      .ResourceArn = "vrn:i"});
       },
       "POST",
       R"({"action":"compute:StartInstance","context":{"currentTime":"2024-05-01T10:00:00+02:00","mfaPresent":false,)"
       R"("sourceIp":"10.0.0.1","tags":{"a":"1","b":"2"}},"principalId":"u1","resourceArn":"vrn:i"})"},
      // MFA and tokens: the DELETE with a JSON body.
      {"DisableMfaTotp without a code sends an empty object", [] { return NewDisableMfaTotpRequest(kServer, "u1", MFADisableRequest{}); },
       "DELETE", R"({})"},
      {"DisableMfaTotp with a code", [] { return NewDisableMfaTotpRequest(kServer, "u1", MFADisableRequest{.Code = "123456"}); }, "DELETE",
       R"({"code":"123456"})"},
      {"VerifyMfaTotp carries an empty code", [] { return NewVerifyMfaTotpRequest(kServer, "u1", MFAVerifyRequest{}); }, "POST",
       R"({"code":""})"},
      {"CreatePersonalAccessToken with every key null",
       [] { return NewCreatePersonalAccessTokenRequest(kServer, "u1", CreatePersonalAccessTokenRequest{}); }, "POST", R"({})"},
      {"CreatePersonalAccessToken with empty scopes",
       [] {
         return NewCreatePersonalAccessTokenRequest(kServer, "u1",
                                                    CreatePersonalAccessTokenRequest{.Scopes = List<std::string>::Empty(), .Ttl = "24h"});
       },
       "POST", R"({"scopes":[],"ttl":"24h"})"},
      // Sign-in.
      {"Login without mfaCode", [] { return NewLoginRequest(kServer, LoginRequest{.Email = "a@b.example", .Password = ""}); }, "POST",
       R"({"email":"a@b.example","password":""})"},
      {"Login with an empty mfaCode and a named address",
       [] { return NewLoginRequest(kServer, LoginRequest{.Email = "A <a@b.example>", .MfaCode = "", .Password = "pw"}); }, "POST",
       R"({"email":"a@b.example","mfaCode":"","password":"pw"})"},
      {"CreateAutomationSession carries an empty key",
       [] { return NewCreateAutomationSessionRequest(kServer, CreateAutomationSessionJSONRequestBody{}); }, "POST", R"({"key":""})"},
      {"ResetBootstrapMfa carries an empty key",
       [] { return NewResetBootstrapMfaRequest(kServer, ResetBootstrapMfaJSONRequestBody{}); }, "POST", R"({"key":""})"},
      {"ResetBootstrapPassword carries both keys empty",
       [] { return NewResetBootstrapPasswordRequest(kServer, ResetBootstrapPasswordJSONRequestBody{}); }, "POST",
       R"({"key":"","password":""})"},
      {"OidcExchange carries an empty code", [] { return NewOidcExchangeRequest(kServer, OIDCExchangeRequest{}); }, "POST",
       R"({"code":""})"},
      // Grant requests.
      {"CreateGrantRequest with zero values", [] { return NewCreateGrantRequestRequest(kServer, CreateGrantRequestRequest{}); }, "POST",
       R"({"durationSeconds":0,"role":"","scopeType":""})"},
      {"ApproveGrantRequest without a reason", [] { return NewApproveGrantRequestRequest(kServer, "gr1", GrantRequestDecision{}); }, "POST",
       R"({})"},
      {"CancelGrantRequest without a reason", [] { return NewCancelGrantRequestRequest(kServer, "gr1", GrantRequestDecision{}); }, "POST",
       R"({})"},
      {"DenyGrantRequest with a reason", [] { return NewDenyGrantRequestRequest(kServer, "gr1", GrantRequestDecision{.Reason = "no"}); },
       "POST", R"({"reason":"no"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = c.build();
    ASSERT_TRUE(request) << request.error().Text();
    EXPECT_EQ(request->method, c.method);
    EXPECT_EQ(request->header.Get("Content-Type"), "application/json");
    EXPECT_EQ(BodyOf(*request), c.body);
  }
}

TEST(IdentityRequests, ActionsWithoutABodySendNoContentType) {
  struct BodilessCase {
    const char* name;
    std::function<base::Result<base::http::Request>()> build;
    std::string method;
  };
  const BodilessCase cases[] = {
      {"RestorePolicyVersion", [] { return NewRestorePolicyVersionRequest(kServer, "p1", 3); }, "POST"},
      {"AddGroupMember", [] { return NewAddGroupMemberRequest(kServer, "g1", "u1"); }, "PUT"},
      {"EnrollMfaTotp", [] { return NewEnrollMfaTotpRequest(kServer, "u1"); }, "POST"},
      {"RevokeAllSessions", [] { return NewRevokeAllSessionsRequest(kServer, "u1"); }, "POST"},
      {"Logout", [] { return NewLogoutRequest(kServer); }, "POST"},
      {"DeleteUser", [] { return NewDeleteUserRequest(kServer, "u1"); }, "DELETE"},
      {"DetachPolicy", [] { return NewDetachPolicyRequest(kServer, "p1", "a1"); }, "DELETE"},
      {"DeleteResourcePolicy", [] { return NewDeleteResourcePolicyRequest(kServer, nullptr); }, "DELETE"},
      {"RevokePersonalAccessToken", [] { return NewRevokePersonalAccessTokenRequest(kServer, "u1", "t1"); }, "DELETE"},
      {"GetPolicyVersion", [] { return NewGetPolicyVersionRequest(kServer, "p1", 1); }, "GET"},
  };
  for (const auto& [name, build, method] : cases) {
    SCOPED_TRACE(name);
    auto request = build();
    ASSERT_TRUE(request) << request.error().Text();
    EXPECT_EQ(request->method, method);
    EXPECT_EQ(request->body, nullptr);
    EXPECT_FALSE(request->header.Has("Content-Type"));
  }
}

// --- The front login form -----------------------------------------------

TEST(IdentityRequests, FrontLoginFormIsURLEncodedInKeyOrder) {
  struct FormCase {
    const char* name;
    FrontLoginSubmitFormdataRequestBody form;
    std::string body;
  };
  const FormCase cases[] = {
      {"mfa and rd null", {.Email = "a@b.example", .Password = "pw"}, "email=a%40b.example&password=pw"},
      {"everything set, escaped as query components",
       {.Email = "Ann <a@b.example>", .Mfa = "12 34", .Password = "p&w=1+", .Rd = "/x?y"},
       "email=Ann+%3Ca%40b.example%3E&mfa=12+34&password=p%26w%3D1%2B&rd=%2Fx%3Fy"},
      {"an empty mfa is sent; empty required keys too", {.Mfa = ""}, "email=&mfa=&password="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = NewFrontLoginSubmitRequestWithFormdataBody(kServer, c.form);
    ASSERT_TRUE(request) << request.error().Text();
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(PathOf(request->url), "/base/v1/iam/front-login");
    EXPECT_EQ(QueryOf(request->url), "");
    EXPECT_EQ(request->header.Get("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(BodyOf(*request), c.body);
  }
  // The raw variant sends what it is given.
  auto raw = NewFrontLoginSubmitRequestWithBody(kServer, "text/plain", base::http::BytesBody("email=not encoded"));
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->header.Get("Content-Type"), "text/plain");
  EXPECT_EQ(BodyOf(*raw), "email=not encoded");
}

// --- E-mail typed fields ------------------------------------------------

TEST(IdentityRequests, AnAddressThatDoesNotParseFailsTheBuildWithoutTheSecrets) {
  struct EmailCase {
    const char* name;
    std::function<base::Result<base::http::Request>()> build;
  };
  const EmailCase cases[] = {
      {"CreateUser with an empty email", [] { return NewCreateUserRequest(kServer, CreateUserRequest{.Password = "s3cret-pw"}); }},
      {"CreateUser with two addresses",
       [] { return NewCreateUserRequest(kServer, CreateUserRequest{.Email = "a@b.example, c@d.example", .Password = "s3cret-pw"}); }},
      {"UpdateUser with an address without a domain", [] { return NewUpdateUserRequest(kServer, "u1", UpdateUserRequest{.Email = "ann"}); }},
      {"Login with an empty email", [] { return NewLoginRequest(kServer, LoginRequest{.MfaCode = "s3cret-mfa", .Password = "s3cret-pw"}); }},
  };
  for (const auto& [name, build] : cases) {
    SCOPED_TRACE(name);
    auto request = build();
    ASSERT_FALSE(request);
    EXPECT_EQ(request.error().Text(), kEmailError);
    EXPECT_EQ(request.error().Text().find("s3cret"), std::string::npos);
  }
  // The WithBody variants send the caller's bytes unchecked.
  auto raw = NewLoginRequestWithBody(kServer, "application/json", base::http::BytesBody(R"({"email":"","password":"x"})"));
  ASSERT_TRUE(raw) << raw.error().Text();
  EXPECT_EQ(BodyOf(*raw), R"({"email":"","password":"x"})");
}

TEST(IdentityModels, EnumerationsKeepTheirValues) {
  for (std::string_view v : {"eq", "in", "neq", "after", "notIn", "before", "ipAddress", "stringLike", "notIpAddress"}) {
    EXPECT_TRUE(StatementConditionOp(v).Valid()) << v;
  }
  EXPECT_EQ(StatementConditionOp::kNotIpAddress, "notIpAddress");
  EXPECT_FALSE(StatementConditionOp("NotIn").Valid());
  for (std::string_view v : {"builtin", "role-binding", "resource-policy", "policy-attachment", "custom-role-binding"}) {
    EXPECT_TRUE(DeterminingPolicyKind(v).Valid()) << v;
  }
  EXPECT_EQ(DeterminingPolicyKind::kCustomRoleBinding, "custom-role-binding");
  EXPECT_EQ(AuthorizeSubstrateFrontParamsAction::kAdminReadSubstrateMetrics, "admin:ReadSubstrateMetrics");
  EXPECT_TRUE(UserState("pending").Valid());
  EXPECT_FALSE(UpdateUserRequestState("pending").Valid());
  EXPECT_TRUE(ServiceAccountState("deleted").Valid());
  EXPECT_FALSE(UpdateServiceAccountRequestState("deleted").Valid());
  EXPECT_TRUE(InstanceProfileState("orphaned").Valid());
  EXPECT_TRUE(ProjectMemberBindingScopeType("organization").Valid());
  EXPECT_FALSE(ProjectMemberBindingScopeType("install").Valid());
  EXPECT_TRUE(GrantRequestStatus("canceled").Valid());
  EXPECT_FALSE(GrantRequestStatus("cancelled").Valid());
  EXPECT_EQ(SigningKeyKind::kSak, "sak");
  EXPECT_EQ(PersonalAccessTokenKind::kPat, "pat");
}

// --- Against the fake platform ------------------------------------------

class IdentityOverHTTP : public areatest::FaultingTest {};

constexpr const char* kUser =
    R"({"createdAt":"2024-05-01T10:00:00Z","createdBy":"admin","displayName":"Ann","email":"ann@b.example","id":"u1",)"
    R"("state":"active","updatedAt":"2024-05-01T10:00:00Z"})";
constexpr const char* kSession =
    R"({"token":"tok","user":{"createdAt":"2024-05-01T10:00:00Z","createdBy":"admin","displayName":"Ann","email":"ann@b.example",)"
    R"("id":"u1","state":"active","updatedAt":"2024-05-01T10:00:00Z"}})";
constexpr const char* kPolicy =
    R"({"createdAt":"2024-05-01T10:00:00Z","id":"p1","name":"n","scopeId":"o1","scopeType":"organization","statements":[],)"
    R"("updatedAt":"2024-05-01T10:00:00Z"})";
constexpr const char* kProfile =
    R"({"createdAt":"2024-05-01T10:00:00Z","createdBy":"u","credentialTtlSeconds":3600,"displayName":"d","id":"ip1","name":"n",)"
    R"("projectId":"p1","serviceAccountId":"sa1","state":"active","trustPolicy":"permit(principal,action,resource);",)"
    R"("updatedAt":"2024-05-01T10:00:00Z"})";

TEST_F(IdentityOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  const std::string users = "/v1/iam/users";
  const areatest::StatusCase cases[] = {
      // Users.
      {"CreateUser created", 201, users, kUser, "application/json",
       AREATEST_CALL(CreateUserWithResponse(ctx, CreateUserRequest{.Email = "ann@b.example"}), {"JSON201", r->JSON201.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "JSON201"},
      {"CreateUser refused with 409", 409, users, "", "",
       AREATEST_CALL(CreateUserWithResponse(ctx, CreateUserRequest{.Email = "ann@b.example"}), {"JSON201", r->JSON201.has_value()},
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "ApplicationproblemJSON409"},
      {"GetUser declares no 403", 403, users, "", "",
       AREATEST_CALL(GetUserWithResponse(ctx, "u1"), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON401", r->ApplicationproblemJSON401.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"GetUser 404", 404, users, "", "",
       AREATEST_CALL(GetUserWithResponse(ctx, "u1"), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "ApplicationproblemJSON404"},
      {"DeleteUser declares no 404", 404, users, "", "",
       AREATEST_CALL(DeleteUserWithResponse(ctx, "u1"), {"ApplicationproblemJSON401", r->ApplicationproblemJSON401.has_value()},
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       ""},
      {"SetUserPassword refused with 403", 403, users, "", "",
       AREATEST_CALL(SetUserPasswordWithResponse(ctx, "u1", SetPasswordRequest{.Password = "pw"}),
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()}),
       "ApplicationproblemJSON403"},
      // Policies and versions.
      {"ListCustomPolicies declares no 404", 404, "/v1/iam/custom-policies", "", "",
       AREATEST_CALL(ListCustomPoliciesWithResponse(ctx, nullptr), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()}),
       ""},
      {"UpdateCustomPolicy declares no 409", 409, "/v1/iam/custom-policies", "", "",
       AREATEST_CALL(UpdateCustomPolicyWithResponse(ctx, "p1", CustomPolicyUpdateRequest{}), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"DeleteCustomPolicy 409", 409, "/v1/iam/custom-policies", "", "",
       AREATEST_CALL(DeleteCustomPolicyWithResponse(ctx, "p1", nullptr), {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "ApplicationproblemJSON409"},
      {"RestorePolicyVersion answers the whole policy", 200, "/v1/iam/custom-policies", kPolicy, "application/json",
       AREATEST_CALL(RestorePolicyVersionWithResponse(ctx, "p1", 2), {"JSON200", r->JSON200.has_value()}), "JSON200"},
      {"RestorePolicyVersion declares no 409", 409, "/v1/iam/custom-policies", "", "",
       AREATEST_CALL(RestorePolicyVersionWithResponse(ctx, "p1", 2), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"ListPolicyAttachments declares no 400", 400, "/v1/iam/custom-policies", "", "",
       AREATEST_CALL(ListPolicyAttachmentsWithResponse(ctx, "p1"), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"DetachPolicy answered 204", 204, "/v1/iam/custom-policies", "", "application/json",
       AREATEST_CALL(DetachPolicyWithResponse(ctx, "p1", "a1"), {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}), ""},
      {"GetCustomRole 404 that is not JSON fills nothing", 404, "/v1/iam/custom-roles", "no such role", "text/plain",
       AREATEST_CALL(GetCustomRoleWithResponse(ctx, "r1"), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      // Groups and bindings.
      {"AddGroupMember 404 JSON", 404, "/v1/iam/groups", "", "",
       AREATEST_CALL(AddGroupMemberWithResponse(ctx, "g1", "u1"), {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "ApplicationproblemJSON404"},
      {"AddGroupMember 409 JSON", 409, "/v1/iam/groups", "", "",
       AREATEST_CALL(AddGroupMemberWithResponse(ctx, "g1", "u1"), {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "ApplicationproblemJSON409"},
      {"AddGroupMember 409 not JSON", 409, "/v1/iam/groups", "already a member", "text/plain",
       AREATEST_CALL(AddGroupMemberWithResponse(ctx, "g1", "u1"), {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       ""},
      {"RevokeRole declares no 404", 404, users, "", "",
       AREATEST_CALL(RevokeRoleWithResponse(ctx, "u1", "rb1"), {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}), ""},
      {"RevokeGroupRole declares 404", 404, "/v1/iam/groups", "", "",
       AREATEST_CALL(RevokeGroupRoleWithResponse(ctx, "g1", "rb1"), {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "ApplicationproblemJSON404"},
      {"GrantRole declares no 409", 409, users, "", "",
       AREATEST_CALL(GrantRoleWithResponse(ctx, "u1", GrantRoleRequest{}), {"JSON201", r->JSON201.has_value()},
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()}),
       ""},
      {"GrantGroupRole declares 409", 409, "/v1/iam/groups", "", "",
       AREATEST_CALL(GrantGroupRoleWithResponse(ctx, "g1", GroupRoleGrantRequest{}), {"JSON201", r->JSON201.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "ApplicationproblemJSON409"},
      // Profiles.
      {"CreateInstanceProfile 422", 422, "/v1/projects/p1/iam/instance-profiles", "", "",
       AREATEST_CALL(CreateInstanceProfileWithResponse(ctx, "p1", CreateInstanceProfileRequest{}), {"JSON201", r->JSON201.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()},
                     {"ApplicationproblemJSON422", r->ApplicationproblemJSON422.has_value()}),
       "ApplicationproblemJSON422"},
      {"CreateInstanceProfile created", 201, "/v1/projects/p1/iam/instance-profiles", kProfile, "application/json",
       AREATEST_CALL(CreateInstanceProfileWithResponse(ctx, "p1", CreateInstanceProfileRequest{}), {"JSON201", r->JSON201.has_value()}),
       "JSON201"},
      {"UpdateInstanceProfile declares no 422", 422, "/v1/projects/p1/iam/instance-profiles", "", "",
       AREATEST_CALL(UpdateInstanceProfileWithResponse(ctx, "p1", "ip1", UpdateInstanceProfileRequest{}), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()}),
       ""},
      {"DeleteServiceAccount 404 fills nothing", 404, "/v1/projects/p1/iam/service-accounts", "", "",
       AREATEST_CALL(DeleteServiceAccountWithResponse(ctx, "p1", "sa1"), {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()}),
       ""},
      {"DeleteOIDCProvider answered 500 fills nothing", 500, "/v1/iam/oidc-providers", "", "",
       AREATEST_CALL(DeleteOIDCProviderWithResponse(ctx, "op1"), {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()}), ""},
      // Policies of the install.
      {"PutResourcePolicy declares no 404", 404, "/v1/iam/resource-policies", "", "",
       AREATEST_CALL(PutResourcePolicyWithResponse(ctx, nullptr, ResourcePolicyPutRequest{}), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()}),
       ""},
      {"DeleteResourcePolicy 400 without the ARN", 400, "/v1/iam/resource-policies", "", "",
       AREATEST_CALL(DeleteResourcePolicyWithResponse(ctx, nullptr), {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()}),
       "ApplicationproblemJSON400"},
      {"ListManagedPolicies declares no 403", 403, "/v1/iam/managed-policies", "", "",
       AREATEST_CALL(ListManagedPoliciesWithResponse(ctx), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON401", r->ApplicationproblemJSON401.has_value()}),
       ""},
      // MFA and tokens.
      {"DisableMfaTotp 429", 429, users, "", "",
       AREATEST_CALL(DisableMfaTotpWithResponse(ctx, "u1", MFADisableRequest{}),
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()},
                     {"ApplicationproblemJSON429", r->ApplicationproblemJSON429.has_value()}),
       "ApplicationproblemJSON429"},
      {"DisableMfaTotp answered 204", 204, users, "", "application/json",
       AREATEST_CALL(DisableMfaTotpWithResponse(ctx, "u1", MFADisableRequest{}),
                     {"ApplicationproblemJSON429", r->ApplicationproblemJSON429.has_value()}),
       ""},
      {"RevokePersonalAccessToken declares no 404", 404, users, "", "",
       AREATEST_CALL(RevokePersonalAccessTokenWithResponse(ctx, "u1", "t1"),
                     {"ApplicationproblemJSON401", r->ApplicationproblemJSON401.has_value()},
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()}),
       ""},
      // Sign-in.
      {"Login 429", 429, "/v1/iam/login", "", "",
       AREATEST_CALL(LoginWithResponse(ctx, LoginRequest{.Email = "a@b.example"}), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON401", r->ApplicationproblemJSON401.has_value()},
                     {"ApplicationproblemJSON429", r->ApplicationproblemJSON429.has_value()}),
       "ApplicationproblemJSON429"},
      {"Login answered with a session", 200, "/v1/iam/login", kSession, "application/json",
       AREATEST_CALL(LoginWithResponse(ctx, LoginRequest{.Email = "a@b.example"}), {"JSON200", r->JSON200.has_value()}), "JSON200"},
      {"CreateAutomationSession 503", 503, "/v1/iam/automation-session", "", "",
       AREATEST_CALL(CreateAutomationSessionWithResponse(ctx, CreateAutomationSessionJSONRequestBody{}), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()},
                     {"ApplicationproblemJSON503", r->ApplicationproblemJSON503.has_value()}),
       "ApplicationproblemJSON503"},
      {"GetBootstrapPasswordStatus declares no 401", 401, "/v1/admin/iam", "", "",
       AREATEST_CALL(GetBootstrapPasswordStatusWithResponse(ctx), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()}),
       ""},
      {"GetBootstrapPasswordStatus 403", 403, "/v1/admin/iam", "", "",
       AREATEST_CALL(GetBootstrapPasswordStatusWithResponse(ctx), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()}),
       "ApplicationproblemJSON403"},
      {"GetMe declares no 403", 403, "/v1/iam/me", "", "",
       AREATEST_CALL(GetMeWithResponse(ctx), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON401", r->ApplicationproblemJSON401.has_value()}),
       ""},
      {"ListSignInProviders answered 500 with a problem", 500, "/v1/iam/sign-in-providers", "", "",
       AREATEST_CALL(ListSignInProvidersWithResponse(ctx), {"JSON200", r->JSON200.has_value()}), ""},
      {"ResetBootstrapPassword 200 that is not JSON", 200, "/v1/iam/bootstrap-password-reset", "ok", "text/plain",
       AREATEST_CALL(ResetBootstrapPasswordWithResponse(ctx, ResetBootstrapPasswordJSONRequestBody{}), {"JSON200", r->JSON200.has_value()}),
       ""},
      // Browser and OIDC sign-in.
      {"FrontLoginPage 404 JSON", 404, "/v1/iam/front-login", "", "",
       AREATEST_CALL(FrontLoginPageWithResponse(ctx, nullptr), {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "ApplicationproblemJSON404"},
      {"FrontLoginSubmit 404 JSON", 404, "/v1/iam/front-login", "", "",
       AREATEST_CALL(FrontLoginSubmitWithFormdataBodyWithResponse(ctx, FrontLoginSubmitFormdataRequestBody{}),
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "ApplicationproblemJSON404"},
      {"AuthorizeSubstrateFront 403", 403, "/v1/iam/authorize", "", "",
       AREATEST_CALL(AuthorizeSubstrateFrontWithResponse(ctx, nullptr), {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON401", r->ApplicationproblemJSON401.has_value()},
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()}),
       "ApplicationproblemJSON403"},
      {"OidcBeginLogin 503", 503, "/v1/iam/oidc", "", "",
       AREATEST_CALL(OidcBeginLoginWithResponse(ctx, "corp", nullptr), {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()},
                     {"ApplicationproblemJSON503", r->ApplicationproblemJSON503.has_value()}),
       "ApplicationproblemJSON503"},
      {"OidcBeginLogin 500 fills nothing", 500, "/v1/iam/oidc", "", "",
       AREATEST_CALL(OidcBeginLoginWithResponse(ctx, "corp", nullptr), {"ApplicationproblemJSON503", r->ApplicationproblemJSON503.has_value()}),
       ""},
      {"OidcCallback answered with a session", 200, "/v1/iam/oidc", kSession, "application/json",
       AREATEST_CALL(OidcCallbackWithResponse(ctx, "corp", nullptr), {"JSON200", r->JSON200.has_value()}), "JSON200"},
      {"OidcExchange 401", 401, "/v1/iam/oidc", "", "",
       AREATEST_CALL(OidcExchangeWithResponse(ctx, OIDCExchangeRequest{}), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON401", r->ApplicationproblemJSON401.has_value()}),
       "ApplicationproblemJSON401"},
      // Grant requests.
      {"CreateGrantRequest declares no 409", 409, "/v1/iam/grant-requests", "", "",
       AREATEST_CALL(CreateGrantRequestWithResponse(ctx, CreateGrantRequestRequest{}), {"JSON201", r->JSON201.has_value()},
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()}),
       ""},
      {"DenyGrantRequest declares no 400", 400, "/v1/iam/grant-requests", "", "",
       AREATEST_CALL(DenyGrantRequestWithResponse(ctx, "gr1", GrantRequestDecision{}), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       ""},
      {"ApproveGrantRequest 409", 409, "/v1/iam/grant-requests", "", "",
       AREATEST_CALL(ApproveGrantRequestWithResponse(ctx, "gr1", GrantRequestDecision{}), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "ApplicationproblemJSON409"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.ClearFaults();
    fake_.ClearRequests();
    Answer(c.status, c.path, c.body, c.content_type.empty() ? "application/json" : c.content_type);
    auto filled = c.call(client_, ctx_);
    ASSERT_TRUE(filled) << filled.error().Text();
    EXPECT_EQ(*filled, c.want);
    auto requests = fake_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].path.starts_with(c.path)) << requests[0].path;
  }
}

TEST_F(IdentityOverHTTP, RawAnswersStayInBody) {
  // A success without a typed field: the status and an empty Body.
  Answer(204, "/v1/iam/groups");
  auto added = client_.AddGroupMemberWithResponse(ctx_, "g1", "u1");
  ASSERT_TRUE(added) << added.error().Text();
  EXPECT_EQ(added->StatusCode(), 204);
  EXPECT_TRUE(added->Body.empty());
  EXPECT_FALSE(added->ApplicationproblemJSON404 || added->ApplicationproblemJSON409);
  auto sent = fake_.Requests().back();
  EXPECT_EQ(sent.method, "PUT");
  EXPECT_TRUE(sent.body.empty());
  EXPECT_EQ(sent.Header("Content-Type"), "");

  // An undeclared problem stays raw.
  Answer(404, "/v1/iam/users");
  auto deleted = client_.DeleteUserWithResponse(ctx_, "u1");
  ASSERT_TRUE(deleted);
  EXPECT_EQ(deleted->StatusCode(), 404);
  EXPECT_NE(deleted->Body.find("\"status\":404"), std::string::npos) << deleted->Body;

  // Logout keeps whatever comes back, a problem included.
  Answer(401, "/v1/iam/logout");
  auto logout = client_.LogoutWithResponse(ctx_);
  ASSERT_TRUE(logout) << logout.error().Text();
  EXPECT_EQ(logout->StatusCode(), 401);
  EXPECT_NE(logout->Body.find("\"status\":401"), std::string::npos);

  // The login page's bytes stand in Body.
  Answer(200, "/v1/iam/front-login", "<html>sign in</html>", "text/html; charset=utf-8");
  FrontLoginPageParams page_params{.Rd = "/c"};
  auto page = client_.FrontLoginPageWithResponse(ctx_, &page_params);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->Body, "<html>sign in</html>");
  EXPECT_EQ(page->ContentType(), "text/html; charset=utf-8");
  EXPECT_FALSE(page->ApplicationproblemJSON404);
  EXPECT_EQ(fake_.Requests().back().Param("rd"), "/c");

  // The form over the wire.
  fake_.ClearRequests();
  Answer(303, "/v1/iam/front-login", "see other", "text/plain");
  auto submitted = client_.FrontLoginSubmitWithFormdataBodyWithResponse(
      ctx_, FrontLoginSubmitFormdataRequestBody{.Email = "a@b.example", .Password = "p w", .Rd = "/c"});
  ASSERT_TRUE(submitted) << submitted.error().Text();
  EXPECT_EQ(submitted->StatusCode(), 303);
  auto form = fake_.Requests().back();
  EXPECT_EQ(form.method, "POST");
  EXPECT_EQ(form.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(form.body, "email=a%40b.example&password=p+w&rd=%2Fc");

  // The DELETE with a JSON body over the wire.
  Answer(204, "/v1/iam/users");
  auto disabled = client_.DisableMfaTotpWithResponse(ctx_, "u1", MFADisableRequest{.Code = "654321"});
  ASSERT_TRUE(disabled);
  auto del = fake_.Requests().back();
  EXPECT_EQ(del.method, "DELETE");
  EXPECT_EQ(del.path, "/v1/iam/users/u1/mfa/totp");
  EXPECT_EQ(del.Header("Content-Type"), "application/json");
  EXPECT_EQ(del.body, R"({"code":"654321"})");
}

TEST_F(IdentityOverHTTP, EmailFieldsDecodeToTheBareAddressOrFailTheCall) {
  auto user = fakeapi::Json::parse(kUser);
  user["email"] = "Ann Lee <ann@b.example>";
  fake_.Put("/v1/iam/users/u1", user);
  auto named = client_.GetUserWithResponse(ctx_, "u1");
  ASSERT_TRUE(named) << named.error().Text();
  ASSERT_TRUE(named->JSON200) << named->Body;
  EXPECT_EQ(named->JSON200->Email.value, "ann@b.example");

  user.erase("email");
  fake_.Put("/v1/iam/users/u1", user);
  auto without = client_.GetUserWithResponse(ctx_, "u1");
  ASSERT_TRUE(without && without->JSON200);
  EXPECT_EQ(without->JSON200->Email.value, "");

  // A present but empty or unparsable address fails the whole answer, a
  // page of users included.
  for (const char* bad : {"", "not an address"}) {
    SCOPED_TRACE(bad);
    user["email"] = bad;
    fake_.Put("/v1/iam/users/u1", user);
    auto one = client_.GetUserWithResponse(ctx_, "u1");
    ASSERT_FALSE(one);
    EXPECT_EQ(one.error().Text(), kEmailError);
    auto page = client_.ListUsersWithResponse(ctx_, nullptr);
    ASSERT_FALSE(page);
    EXPECT_EQ(page.error().Text(), kEmailError);
  }

  fake_.Put("/v1/projects/p1/members/u1",
            fakeapi::Json::parse(R"({"bindings":[],"displayName":"A","email":"nobody","state":"active","userId":"u1"})"));
  auto members = client_.ListProjectMembersWithResponse(ctx_, "p1", nullptr);
  ASSERT_FALSE(members);
  EXPECT_EQ(members.error().Text(), kEmailError);

  // The bootstrap status keeps its address as plain text.
  fake_.Put("/v1/admin/iam/bootstrap-password-status",
            fakeapi::Json::parse(R"({"configured":true,"email":"admin at install","matches":false,"nodeId":"n1"})"));
  auto status = client_.GetBootstrapPasswordStatusWithResponse(ctx_);
  ASSERT_TRUE(status) << status.error().Text();
  ASSERT_TRUE(status->JSON200) << status->Body;
  EXPECT_EQ(status->JSON200->Email, "admin at install");
  EXPECT_FALSE(status->JSON200->RotatedBy);

  // CreateUser with an address that does not parse sends nothing.
  fake_.ClearRequests();
  auto created = client_.CreateUserWithResponse(ctx_, CreateUserRequest{.Email = "", .Password = "pw-never-sent"});
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error().Text(), kEmailError);
  EXPECT_TRUE(fake_.Requests().empty());
}

TEST_F(IdentityOverHTTP, AbsentOptionalsStayAbsentAndUnknownValuesStayAsReceived) {
  fake_.Put("/v1/projects/p1/iam/service-accounts/sa1/keys/k1",
            fakeapi::Json::parse(R"({"createdAt":"2024-05-01T10:00:00Z","id":"k1","kind":"hmac"})"));
  auto key = client_.GetSigningKeyWithResponse(ctx_, "p1", "sa1", "k1");
  ASSERT_TRUE(key && key->JSON200);
  EXPECT_FALSE(key->JSON200->Secret || key->JSON200->ExpiresAt || key->JSON200->Label);
  EXPECT_EQ(key->JSON200->Kind.value, "hmac");
  EXPECT_FALSE(key->JSON200->Kind.Valid());

  fake_.Put("/v1/iam/users/u1/tokens/t1",
            fakeapi::Json::parse(R"({"createdAt":"2024-05-01T10:00:00Z","id":"t1","kind":"pat","userId":"u1"})"));
  auto token = client_.GetPersonalAccessTokenWithResponse(ctx_, "u1", "t1");
  ASSERT_TRUE(token && token->JSON200);
  EXPECT_FALSE(token->JSON200->Token || token->JSON200->Scopes);

  auto profile = fakeapi::Json::parse(kProfile);
  profile.erase("credentialTtlSeconds");
  profile["state"] = "migrating";
  fake_.Put("/v1/projects/p1/iam/instance-profiles/ip1", profile);
  auto ip = client_.GetInstanceProfileWithResponse(ctx_, "p1", "ip1");
  ASSERT_TRUE(ip && ip->JSON200);
  EXPECT_EQ(ip->JSON200->CredentialTtlSeconds, 0);
  EXPECT_FALSE(ip->JSON200->Description);
  EXPECT_EQ(ip->JSON200->State.value, "migrating");

  fake_.Put("/v1/iam/custom-policies/p1/versions/3",
            fakeapi::Json::parse(R"({"createdAt":"2024-05-01T10:00:00Z","editedBy":"u","policyId":"p1",
              "statements":[{"effect":"audit","conditions":[{"key":"k","op":"regex"}]}]})"));
  auto version = client_.GetPolicyVersionWithResponse(ctx_, "p1", 3);
  ASSERT_TRUE(version && version->JSON200) << (version ? version->Body : version.error().Text());
  EXPECT_EQ(version->JSON200->Version, 0);
  ASSERT_EQ(version->JSON200->Statements.size(), 1u);
  EXPECT_EQ(version->JSON200->Statements[0].Effect.value, "audit");
  ASSERT_TRUE(version->JSON200->Statements[0].Conditions);
  EXPECT_EQ((*version->JSON200->Statements[0].Conditions)[0].Op.value, "regex");
  EXPECT_FALSE(version->JSON200->Statements[0].Actions);

  auto policy = fakeapi::Json::parse(kPolicy);
  policy["scopeType"] = "folder";
  fake_.Put("/v1/iam/custom-policies/p1", policy);
  auto got = client_.GetCustomPolicyWithResponse(ctx_, "p1");
  ASSERT_TRUE(got && got->JSON200);
  EXPECT_FALSE(got->JSON200->Cedar);
  EXPECT_EQ(got->JSON200->ScopeType.value, "folder");

  fake_.Put("/v1/iam/me", fakeapi::Json::parse(std::string(R"({"user":)") + kUser + "}"));
  auto me = client_.GetMeWithResponse(ctx_);
  ASSERT_TRUE(me && me->JSON200);
  EXPECT_TRUE(me->JSON200->RoleBindings.IsNull());
  EXPECT_EQ(me->JSON200->User.Id, "u1");

  fake_.Put("/v1/iam/org-guardrails/o1",
            fakeapi::Json::parse(R"({"createdAt":"2024-05-01T10:00:00Z","createdBy":"u","orgId":"o1",)"
                                 R"("statements":[{"effect":"forbid","notActions":["iam:*"]}],"updatedAt":"2024-05-01T10:00:00Z"})"));
  auto guardrails = client_.ListOrgGuardrailsWithResponse(ctx_);
  ASSERT_TRUE(guardrails && guardrails->JSON200) << (guardrails ? guardrails->Body : guardrails.error().Text());
  ASSERT_EQ(guardrails->JSON200->Items.size(), 1u);
  EXPECT_EQ(guardrails->JSON200->Items[0].OrgId, "o1");

  Answer(200, "/v1/iam/resource-policies", "{}");
  auto policies = client_.ListResourcePoliciesWithResponse(ctx_, nullptr);
  ASSERT_TRUE(policies && policies->JSON200);
  EXPECT_TRUE(policies->JSON200->Items.empty());

  Answer(200, "/v1/iam/simulate", R"({"decision":"abstain","determining":[{"effect":"permit","kind":"session-policy",)"
                                  R"("policyId":"x","ref":"r","statementIndex":2}],"reason":"r"})");
  auto simulated = client_.SimulatePolicyWithResponse(ctx_, SimulateRequest{.Action = "a", .PrincipalId = "u1"});
  ASSERT_TRUE(simulated && simulated->JSON200);
  EXPECT_EQ(simulated->JSON200->Decision.value, "abstain");
  ASSERT_EQ(simulated->JSON200->Determining.size(), 1u);
  EXPECT_EQ(simulated->JSON200->Determining[0].Kind.value, "session-policy");
  EXPECT_EQ(simulated->JSON200->Determining[0].StatementIndex, 2);
}

TEST_F(IdentityOverHTTP, InlineAnswersOfTheBootstrapResets) {
  std::string answer;
  fake_.Handle("POST", "/v1/iam/{reset}", [&answer](const fakeapi::Request&) -> std::optional<fakeapi::Reply> {
    return fakeapi::Reply{.status = 200, .body = answer};
  });
  answer = std::string(R"({"mfaEnrollmentRequired":true,"user":)") + kUser + "}";
  auto mfa = client_.ResetBootstrapMfaWithResponse(ctx_, ResetBootstrapMfaJSONRequestBody{.Key = "k"});
  ASSERT_TRUE(mfa) << mfa.error().Text();
  ASSERT_TRUE(mfa->JSON200) << mfa->Body;
  EXPECT_TRUE(mfa->JSON200->MfaEnrollmentRequired);
  EXPECT_EQ(mfa->JSON200->User.Email.value, "ann@b.example");
  EXPECT_EQ(fake_.Requests().back().body, R"({"key":"k"})");

  answer = std::string(R"({"passwordChangeRequired":false,"user":)") + kUser + "}";
  auto password = client_.ResetBootstrapPasswordWithResponse(ctx_, ResetBootstrapPasswordJSONRequestBody{.Key = "k", .Password = "p"});
  ASSERT_TRUE(password && password->JSON200);
  EXPECT_FALSE(password->JSON200->PasswordChangeRequired);
  EXPECT_EQ(password->JSON200->User.Id, "u1");

  answer = std::string(R"({"token":"tok","passwordChangeRequired":true,"user":)") + kUser + "}";
  auto session = client_.CreateAutomationSessionWithResponse(ctx_, CreateAutomationSessionJSONRequestBody{.Key = "k"});
  ASSERT_TRUE(session && session->JSON200);
  EXPECT_EQ(session->JSON200->Token, "tok");
  EXPECT_EQ(session->JSON200->PasswordChangeRequired, true);
  EXPECT_FALSE(session->JSON200->MfaEnrollmentRequired);
}

TEST_F(IdentityOverHTTP, FailedSignInCallsDoNotQuoteTheirSecrets) {
  // A session whose user does not decode fails; neither the token nor the
  // request's password is in the error.
  Answer(200, "/v1/iam/login", R"({"token":"tok-s3cret","user":{"email":"x"}})");
  auto login = client_.LoginWithResponse(ctx_, LoginRequest{.Email = "a@b.example", .Password = "pw-s3cret"});
  ASSERT_FALSE(login);
  EXPECT_EQ(login.error().Text().find("s3cret"), std::string::npos) << login.error().Text();

  // A dropped connection: the transport error names the URL, never the body.
  for (int i = 0; i < 2; ++i) {
    fakeapi::Fault drop;
    drop.action = fakeapi::Fault::Action::kDrop;
    drop.path_prefix = "/v1/iam/";
    drop.times = 2;
    fake_.ClearFaults();
    fake_.AddFault(drop);
    auto client = NewClientWithResponses(fake_.BaseURL());
    ASSERT_TRUE(client);
    std::string text;
    if (i == 0) {
      auto r = client->LoginWithResponse(ctx_, LoginRequest{.Email = "a@b.example", .Password = "pw-s3cret"});
      ASSERT_FALSE(r);
      text = r.error().Text();
    } else {
      auto r = client->SetUserPasswordWithResponse(ctx_, "u1", SetPasswordRequest{.Password = "pw-s3cret"});
      ASSERT_FALSE(r);
      text = r.error().Text();
    }
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace gen
