// What is particular to the identity and access operations of the client,
// without the wire: the operations the area holds, the actions without a
// body, the one form body, the e-mail typed fields of the requests, and the
// enumerations. Query order and escaping and the request bodies are in
// identity_requests_test.cpp; against the fake platform over loopback HTTP,
// the answers are in identity_answers_test.cpp, identity_records_test.cpp and
// identity_signin_test.cpp.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/identity.gen.h"
#include "api/tests/area_requests.h"

namespace gen {
namespace {

using areatest::BodyOf;
using areatest::kServer;
using areatest::PathOf;
using areatest::QueryOf;

// --- The operations of the area -----------------------------------------

const std::vector<areatest::DescribedOp>& IdentityOperations() {
  // A function-local static is built on the first call and then shared, so callers get a reference
  // to one vector that lives until the program ends. A row holds the operation's name, its method
  // and its path, with the path parameters left as templates such as {userId}. The spelling inside
  // the braces matters, because the rows are compared with the described paths and not with
  // filled-in URLs: the permission boundary rows use {uid} where the other user rows use {userId}.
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
  // The two iterators come from two separate calls, which is valid because the function returns a
  // reference to the same static vector. Returning the vector by value would pair iterators of two
  // different objects.
  std::set<areatest::DescribedOp> want(IdentityOperations().begin(), IdentityOperations().end());
  // The size is taken after the rows went into a set, so a row entered twice shrinks it to 103 and
  // stops the test here, before the comparison. Adding or removing an operation means changing the
  // table and both of the 104 counts together.
  ASSERT_EQ(want.size(), 104u);
  std::set<areatest::DescribedOp> got;
  // The area's operations arrive keyed by name with a pair of method and path. They are flattened
  // into the triple the table uses, for example ListUsers with GET and /v1/iam/users, so that the
  // two sets can be searched for each other's elements.
  for (const auto& [name, op] : areatest::AreaOperations("identity")) got.insert({name, op.first, op.second});
  // This is an EXPECT and not an ASSERT, so a wrong count still lets the two loops below run and
  // name the operations that differ.
  EXPECT_EQ(got.size(), 104u);
  // The comparison runs in both directions: this loop reports table rows the area lacks, and the
  // next one reports operations of the area that the table does not have. One direction alone
  // would let the other kind of difference show up as a bare count.
  for (const auto& op : want) EXPECT_TRUE(got.count(op)) << "missing: " << op.name << " " << op.method << " " << op.path;
  for (const auto& op : got) EXPECT_TRUE(want.count(op)) << "unexpected: " << op.name << " " << op.method << " " << op.path;
}

TEST(IdentityOperations, EveryOneIsInThePlatformsOperationList) {
  const auto platform = areatest::PlatformOperations();
  // An empty list ends the test as skipped, not failed, so a checkout without that file can still
  // pass. Without this step all 104 lookups below would fail.
  if (platform.empty()) GTEST_SKIP() << "operations.tsv is not beside the descriptions";
  std::set<areatest::DescribedOp> listed;
  for (const auto& [name, op] : platform) {
    listed.insert({name, op.first, op.second});
  }
  // The check runs one way on purpose of scope: the table must be contained in the platform's
  // list, while further entries in that list are not reported here.
  for (const auto& op : IdentityOperations()) EXPECT_TRUE(listed.count(op)) << op.name << " " << op.method << " " << op.path;
}

// --- Requests without a body -------------------------------------------------

TEST(IdentityRequests, ActionsWithoutABodySendNoContentType) {
  // The builders take different arguments, so each is wrapped in a lambda without parameters to
  // fit one table. The wrapping also delays the call until the loop runs it, under the trace that
  // names the case.
  struct BodilessCase {
    const char* name;
    std::function<base::Result<base::http::Request>()> build;
    std::string method;
  };
  // The rows cover POST, PUT, DELETE and GET, so the rule is tested for methods that often carry a
  // body as well as for those that rarely do. DeleteResourcePolicy passes a null params pointer,
  // which must still build a request.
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
    // The request is dereferenced below, so a failed build has to stop here. ASSERT leaves the
    // whole test, which means the cases after a failing one do not run.
    ASSERT_TRUE(request) << request.error().Text();
    EXPECT_EQ(request->method, method);
    // The body must be a null pointer, not a body of length zero. The header is checked for
    // presence, since comparing its value with an empty string could not tell a missing header
    // from an empty one.
    EXPECT_EQ(request->body, nullptr);
    EXPECT_FALSE(request->header.Has("Content-Type"));
  }
}

// --- The front login form -----------------------------------------------

TEST(IdentityRequests, FrontLoginFormIsURLEncodedInKeyOrder) {
  // The expected body is one complete string, so a single comparison covers key order, escaping
  // and which keys are left out.
  struct FormCase {
    const char* name;
    FrontLoginSubmitFormdataRequestBody form;
    std::string body;
  };
  // Keys appear in the order email, mfa, password, rd. The optional mfa and rd are left out when
  // unset, while email and password are written even when empty. Escaping keeps a value from being
  // read as form syntax: in the password p&w=1+ the & becomes %26, the = becomes %3D and the +
  // becomes %2B, whereas the space in the code 12 34 becomes a plus sign.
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
    // The operation's own path is /v1/iam/front-login, so the leading /base comes from kServer.
    // This shows that a server URL with a path of its own keeps it when the operation path is
    // joined on.
    EXPECT_EQ(PathOf(request->url), "/base/v1/iam/front-login");
    // The form fields, the password among them, belong in the body, so nothing of them may turn up
    // in the URL's query.
    EXPECT_EQ(QueryOf(request->url), "");
    EXPECT_EQ(request->header.Get("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(BodyOf(*request), c.body);
  }
  // The raw variant sends what it is given.
  auto raw = NewFrontLoginSubmitRequestWithBody(kServer, "text/plain", base::http::BytesBody("email=not encoded"));
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->header.Get("Content-Type"), "text/plain");
  // The space is still a space here, where the form encoder would have written a plus sign, and
  // the content type above is the caller's argument rather than the form's.
  EXPECT_EQ(BodyOf(*raw), "email=not encoded");
}

// --- E-mail typed fields ------------------------------------------------

TEST(IdentityRequests, AnAddressThatDoesNotParseFailsTheBuildWithoutTheSecrets) {
  // There is no expected method or body because these builds must fail before a request exists.
  struct EmailCase {
    const char* name;
    std::function<base::Result<base::http::Request>()> build;
  };
  // Fields that a case does not name keep their defaults, which is how the empty addresses arise.
  // The planted secrets all contain s3cret, so one search finds either the password or the MFA
  // code. The UpdateUser case carries no secret and tests just the address.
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
    // Four different inputs must give this one text, so the message cannot depend on the rejected
    // address or on the other fields.
    EXPECT_EQ(request.error().Text(), kEmailError);
    // Given the equality above, this guards the constant itself: it would fail if the expected
    // text were ever changed to contain the secret.
    EXPECT_EQ(request.error().Text().find("s3cret"), std::string::npos);
  }
  // The WithBody variants send the caller's bytes unchecked.
  auto raw = NewLoginRequestWithBody(kServer, "application/json", base::http::BytesBody(R"({"email":"","password":"x"})"));
  // The body holds the same empty e-mail that fails the typed Login build above. It passes here
  // because the address is checked when a typed request is encoded, and these bytes are already
  // encoded.
  ASSERT_TRUE(raw) << raw.error().Text();
  EXPECT_EQ(BodyOf(*raw), R"({"email":"","password":"x"})");
}

TEST(IdentityModels, EnumerationsKeepTheirValues) {
  // Constructing one of these types from a string succeeds for unknown text too; Valid() is what
  // tells whether the value is a declared one. The lists therefore go through Valid() and do not
  // rely on construction failing.
  for (std::string_view v : {"eq", "in", "neq", "after", "notIn", "before", "ipAddress", "stringLike", "notIpAddress"}) {
    EXPECT_TRUE(StatementConditionOp(v).Valid()) << v;
  }
  // The named constants compare equal to plain strings, so these lines pin the exact spelling that
  // a constant stands for.
  EXPECT_EQ(StatementConditionOp::kNotIpAddress, "notIpAddress");
  // Matching is case-sensitive: notIn is accepted in the loop above, and NotIn is not.
  EXPECT_FALSE(StatementConditionOp("NotIn").Valid());
  for (std::string_view v : {"builtin", "role-binding", "resource-policy", "policy-attachment", "custom-role-binding"}) {
    EXPECT_TRUE(DeterminingPolicyKind(v).Valid()) << v;
  }
  EXPECT_EQ(DeterminingPolicyKind::kCustomRoleBinding, "custom-role-binding");
  // The value has a colon and mixed case that cannot be worked out from the constant's name, so it
  // is spelled out here.
  EXPECT_EQ(AuthorizeSubstrateFrontParamsAction::kAdminReadSubstrateMetrics, "admin:ReadSubstrateMetrics");
  // The state a user can be in and the state an update may ask for are separate types with
  // different values. Pending is valid in the first and not in the second, so replacing one type
  // with the other would change what Valid() accepts. The service account pair below differs in
  // the same way over deleted.
  EXPECT_TRUE(UserState("pending").Valid());
  EXPECT_FALSE(UpdateUserRequestState("pending").Valid());
  EXPECT_TRUE(ServiceAccountState("deleted").Valid());
  EXPECT_FALSE(UpdateServiceAccountRequestState("deleted").Valid());
  EXPECT_TRUE(InstanceProfileState("orphaned").Valid());
  EXPECT_TRUE(ProjectMemberBindingScopeType("organization").Valid());
  // The scope type accepts organization but not install, so it must not be widened or swapped for
  // an enumeration that has both without changing this expectation.
  EXPECT_FALSE(ProjectMemberBindingScopeType("install").Valid());
  EXPECT_TRUE(GrantRequestStatus("canceled").Valid());
  // The spelling with one l is the declared value, and the two-l form is rejected, not treated as
  // a synonym.
  EXPECT_FALSE(GrantRequestStatus("cancelled").Valid());
  EXPECT_EQ(SigningKeyKind::kSak, "sak");
  EXPECT_EQ(PersonalAccessTokenKind::kPat, "pat");
}

}  // namespace
}  // namespace gen
