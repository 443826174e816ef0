// The identity and access requests as the client builds them: query order
// and escaping (required keys, nullable records, the integer path
// parameter), and required and optional keys of the bodies, the DELETE with
// a JSON body among them.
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

// --- Query strings and path escaping ------------------------------------

TEST(IdentityRequests, QueryOrderAndEscaping) {
  // Each row holds a name for failure messages, a function that builds the request, and the path
  // and query expected from it. The lambdas run only in the loop below. Where a row has a record,
  // it is local to its lambda and passed by pointer, so it lives just as long as the build call.
  // Expected paths begin with the /base that precedes the operation's own /v1 path.
  const areatest::QueryCase cases[] = {
      // Users and the paged per-user lists.
      {"ListUsers without a record", [] { return NewListUsersRequest(kServer, nullptr); }, "/base/v1/iam/users", ""},
      {"ListUsers with both keys null",
       [] {
         // A record whose keys are all null must give the same URL as passing no record at all,
         // which the row above checks.
         ListUsersParams p;
         return NewListUsersRequest(kServer, &p);
       },
       "/base/v1/iam/users", ""},
      {"ListUsers limit then page_token",
       [] {
         // A space becomes + in a query and %20 in a path: here "a b/c" gives a+b%2Fc, while the
         // user "u 1" further down gives u%201. The slash is %2F in both.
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
         // The user id goes into the path and the record into the query, so paging keys never mix
         // with the path segments.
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
         // These keys are spelled in camel case while page_token has an underscore; each goes out
         // exactly as the expected query shows, and changing the spelling breaks the row.
         ListCustomPoliciesParams p{.ScopeType = ListCustomPoliciesParamsScopeType::kOrganization, .ScopeId = "org 1"};
         return NewListCustomPoliciesRequest(kServer, &p);
       },
       "/base/v1/iam/custom-policies", "scopeType=organization&scopeId=org+1"},
      {"ListCustomPolicies sends an empty scopeId",
       [] {
         // ScopeId is a plain string without a null state, so leaving it unset still sends the key
         // with an empty value. Only a null record, as in the next row, drops it.
         ListCustomPoliciesParams p{.ScopeType = ListCustomPoliciesParamsScopeType::kProject};
         return NewListCustomPoliciesRequest(kServer, &p);
       },
       "/base/v1/iam/custom-policies", "scopeType=project&scopeId="},
      {"ListCustomPolicies without a record sends no query, required keys included",
       [] { return NewListCustomPoliciesRequest(kServer, nullptr); }, "/base/v1/iam/custom-policies", ""},
      {"DeleteCustomPolicy force false",
       [] {
         // False is a value that was set, so it is sent; testing the flag itself instead of its
         // presence would lose it.
         DeleteCustomPolicyParams p{.Force = false};
         return NewDeleteCustomPolicyRequest(kServer, "p/1", &p);
       },
       "/base/v1/iam/custom-policies/p%2F1", "force=false"},
      {"DeleteCustomPolicy force null",
       [] {
         // With Force left null the key disappears, which is a different request from force=false
         // above.
         DeleteCustomPolicyParams p;
         return NewDeleteCustomPolicyRequest(kServer, "p1", &p);
       },
       "/base/v1/iam/custom-policies/p1", ""},
      {"DeleteCustomRole force true, the name escaped",
       [] {
         // An unescaped ? in the name would end the path and start the query early. Escaped as %3F
         // it stays in the segment, and the query holds force=true alone.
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
         // Two keys with unset ones before, between and after them: the gaps leave no empty keys
         // and no stray separators.
         ListAllRoleBindingsParams p{.ScopeType = ListAllRoleBindingsParamsScopeType::kInstall, .Limit = 50};
         return NewListAllRoleBindingsRequest(kServer, &p);
       },
       "/base/v1/iam/role-bindings", "scopeType=install&limit=50"},
      {"ListAllRoleBindings all six in order",
       [] {
         // Designated initializers must follow the order in which members are declared, and the
         // expected query has the same order. The scope type is given as plain text here, where
         // the row above uses a constant; both forms are accepted.
         ListAllRoleBindingsParams p{.UserId = "u1", .ScopeType = "region", .ScopeId = "s1", .Role = "viewer", .Limit = 1,
                                     .PageToken = "t"};
         return NewListAllRoleBindingsRequest(kServer, &p);
       },
       "/base/v1/iam/role-bindings", "userId=u1&scopeType=region&scopeId=s1&role=viewer&limit=1&page_token=t"},
      {"ListAllRoleBindings role alone",
       [] {
         // The colon in a role name is escaped in the query, so project:admin is sent as
         // project%3Aadmin.
         ListAllRoleBindingsParams p{.Role = "project:admin"};
         return NewListAllRoleBindingsRequest(kServer, &p);
       },
       "/base/v1/iam/role-bindings", "role=project%3Aadmin"},
      {"ListAllRoleBindings with nothing set",
       [] {
         // All six keys are nullable, so an untouched record yields an empty query rather than six
         // empty keys.
         ListAllRoleBindingsParams p;
         return NewListAllRoleBindingsRequest(kServer, &p);
       },
       "/base/v1/iam/role-bindings", ""},
      {"ListRoleBindings limit 0 and an empty page_token",
       [] {
         // Zero and the empty string count as set. Leaving them out as if they were defaults would
         // change limit=0&page_token= into no query.
         ListRoleBindingsParams p{.Limit = 0, .PageToken = ""};
         return NewListRoleBindingsRequest(kServer, "u1", &p);
       },
       "/base/v1/iam/users/u1/role-bindings", "limit=0&page_token="},
      {"ListGroupRoleBindings page_token alone",
       [] {
         // When limit is missing, the second key becomes the first one written and must not start
         // with a separator.
         ListGroupRoleBindingsParams p{.PageToken = "next"};
         return NewListGroupRoleBindingsRequest(kServer, "g1", &p);
       },
       "/base/v1/iam/groups/g1/role-bindings", "page_token=next"},
      {"RevokeGroupRole groupId then roleBindingId", [] { return NewRevokeGroupRoleRequest(kServer, "g1", "rb/1"); },
       "/base/v1/iam/groups/g1/role-bindings/rb%2F1", ""},
      {"ListProjectMembers limit then page_token",
       [] {
         // The project id is escaped like a user id: the space in "p 1" becomes %20 in the path.
         ListProjectMembersParams p{.Limit = 3, .PageToken = "x"};
         return NewListProjectMembersRequest(kServer, "p 1", &p);
       },
       "/base/v1/projects/p%201/members", "limit=3&page_token=x"},
      // Service accounts, keys and instance profiles.
      {"ListSigningKeys with 0 and an empty token",
       [] {
         // The rule that zero and empty are still sent is checked again below two path ids,
         // project first and then service account.
         ListSigningKeysParams p{.Limit = 0, .PageToken = ""};
         return NewListSigningKeysRequest(kServer, "p1", "sa1", &p);
       },
       "/base/v1/projects/p1/iam/service-accounts/sa1/keys", "limit=0&page_token="},
      {"GetSigningKey three segments", [] { return NewGetSigningKeyRequest(kServer, "p1", "sa/1", "k/1"); },
       "/base/v1/projects/p1/iam/service-accounts/sa%2F1/keys/k%2F1", ""},
      {"ListServiceAccounts with both keys null",
       [] {
         // An empty record passed by pointer adds nothing to the path, which here ends at the
         // collection.
         ListServiceAccountsParams p;
         return NewListServiceAccountsRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/iam/service-accounts", ""},
      {"ListInstanceProfiles limit then page_token",
       [] {
         // Instance profiles page with the same two keys in the same order as the other lists.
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
         // The ARN travels as a query value, so its separators must not be read as part of the
         // URL: the three colons become %3A and the slash %2F, while the hyphen stays as it is.
         PutResourcePolicyParams p{.ResourceArn = "vrn:compute:p1:instance/i-1"};
         return NewPutResourcePolicyRequest(kServer, &p, ResourcePolicyPutRequest{});
       },
       "/base/v1/iam/resource-policies", "resourceArn=vrn%3Acompute%3Ap1%3Ainstance%2Fi-1"},
      {"PutResourcePolicy sends an empty ARN",
       [] {
         // The ARN is a required key, so an unset one is sent empty and not dropped. The body is
         // left at its defaults because this table looks only at the URL.
         PutResourcePolicyParams p;
         return NewPutResourcePolicyRequest(kServer, &p, ResourcePolicyPutRequest{});
       },
       "/base/v1/iam/resource-policies", "resourceArn="},
      {"DeleteResourcePolicy sends an empty ARN",
       [] {
         // An untouched record still writes the key, whereas the null record in the next row
         // writes none; the two cases must stay distinct.
         DeleteResourcePolicyParams p;
         return NewDeleteResourcePolicyRequest(kServer, &p);
       },
       "/base/v1/iam/resource-policies", "resourceArn="},
      {"DeleteResourcePolicy without a record goes out without the ARN",
       [] { return NewDeleteResourcePolicyRequest(kServer, nullptr); }, "/base/v1/iam/resource-policies", ""},
      {"ListResourcePolicies all three in order",
       [] {
         // Enumeration constants and free text are mixed here, and both are written in member
         // order, with only the ARN needing escapes.
         ListResourcePoliciesParams p{.ScopeType = ListResourcePoliciesParamsScopeType::kProject, .ScopeId = "p1",
                                      .ResourceArn = "vrn:a/b"};
         return NewListResourcePoliciesRequest(kServer, &p);
       },
       "/base/v1/iam/resource-policies", "scopeType=project&scopeId=p1&resourceArn=vrn%3Aa%2Fb"},
      {"ListResourcePolicies resourceArn alone",
       [] {
         // In this record the ARN is an optional filter and can stand alone; in the put and delete
         // records above the same key is required.
         ListResourcePoliciesParams p{.ResourceArn = "vrn:x"};
         return NewListResourcePoliciesRequest(kServer, &p);
       },
       "/base/v1/iam/resource-policies", "resourceArn=vrn%3Ax"},
      {"ListResourcePolicies with nothing set",
       [] {
         // Since the ARN is nullable here, an untouched record sends nothing, unlike the
         // resourceArn= of the put and delete rows.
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
         // A boolean is written as the word true or false, and the colon in the resource type is
         // escaped as %3A.
         ListIamActionsParams p{.ResourceType = "compute:instance", .Available = true};
         return NewListIamActionsRequest(kServer, &p);
       },
       "/base/v1/iam/actions", "resourceType=compute%3Ainstance&available=true"},
      {"ListIamActions available false",
       [] {
         // Here too false is sent because it was set; leaving the filter out altogether is what
         // the next row does.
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
         // The constant stands for the text admin:ReadSubstrateSecrets, which is escaped like any
         // other query value.
         AuthorizeSubstrateFrontParams p{.Action = AuthorizeSubstrateFrontParamsAction::kAdminReadSubstrateSecrets};
         return NewAuthorizeSubstrateFrontRequest(kServer, &p);
       },
       "/base/v1/iam/authorize", "action=admin%3AReadSubstrateSecrets"},
      {"AuthorizeSubstrateFront with an empty action",
       [] {
         // Action is required, so its empty default still produces action= with nothing after it.
         AuthorizeSubstrateFrontParams p;
         return NewAuthorizeSubstrateFrontRequest(kServer, &p);
       },
       "/base/v1/iam/authorize", "action="},
      {"AuthorizeSubstrateFront without a record", [] { return NewAuthorizeSubstrateFrontRequest(kServer, nullptr); },
       "/base/v1/iam/authorize", ""},
      {"FrontLoginPage rd",
       [] {
         // The value carries a query of its own. Escaping its ? and = keeps /console?x=1 together
         // as one value instead of letting x=1 spill into this request's query.
         FrontLoginPageParams p{.Rd = "/console?x=1"};
         return NewFrontLoginPageRequest(kServer, &p);
       },
       "/base/v1/iam/front-login", "rd=%2Fconsole%3Fx%3D1"},
      {"FrontLogout without rd",
       [] {
         // Rd is nullable, so an untouched record sends no key, in contrast to the required action
         // above.
         FrontLogoutParams p;
         return NewFrontLogoutRequest(kServer, &p);
       },
       "/base/v1/iam/front-logout", ""},
      {"OidcBeginLogin post_login, the provider escaped",
       [] {
         // One row covers both escapes: the slash in the provider name stays inside its path
         // segment, and the slash in post_login is escaped in the query.
         OidcBeginLoginParams p{.PostLogin = "/home"};
         return NewOidcBeginLoginRequest(kServer, "corp/sso", &p);
       },
       "/base/v1/iam/oidc/corp%2Fsso/login", "post_login=%2Fhome"},
      {"OidcCallback state and error, code null",
       [] {
         // Code lies between state and error in the order; being null it is skipped, and the keys
         // around it close up.
         OidcCallbackParams p{.State = "s1", .Error = "access_denied"};
         return NewOidcCallbackRequest(kServer, "corp", &p);
       },
       "/base/v1/iam/oidc/corp/callback", "state=s1&error=access_denied"},
      {"OidcCallback all four in order",
       [] {
         // The empty state is still written and still comes first, because it is a required key;
         // the description's space becomes +.
         OidcCallbackParams p{.State = "", .Code = "c", .Error = "e", .ErrorDescription = "a b"};
         return NewOidcCallbackRequest(kServer, "corp", &p);
       },
       "/base/v1/iam/oidc/corp/callback", "state=&code=c&error=e&error_description=a+b"},
      {"OidcCallback without a record sends no state", [] { return NewOidcCallbackRequest(kServer, "corp", nullptr); },
       "/base/v1/iam/oidc/corp/callback", ""},
      // Grant requests.
      {"ListGrantRequests all five in order",
       [] {
         // The same order rule with five keys: both constants are written as their lower-case
         // text, organization and pending.
         ListGrantRequestsParams p{.ScopeType = ListGrantRequestsParamsScopeType::kOrganization, .ScopeId = "o1",
                                   .Status = ListGrantRequestsParamsStatus::kPending, .Limit = 100, .PageToken = "t"};
         return NewListGrantRequestsRequest(kServer, &p);
       },
       "/base/v1/iam/grant-requests", "scopeType=organization&scopeId=o1&status=pending&limit=100&page_token=t"},
      {"ListGrantRequests sends a status outside the enumeration",
       [] {
         // The enumerated field also takes arbitrary text, and the client passes it on without
         // checking it against the known values.
         ListGrantRequestsParams p{.Status = "revoked"};
         return NewListGrantRequestsRequest(kServer, &p);
       },
       "/base/v1/iam/grant-requests", "status=revoked"},
      {"ListGrantRequests with nothing set",
       [] {
         // Every filter of this list is nullable, status and paging included, so nothing is sent
         // when none is set.
         ListGrantRequestsParams p;
         return NewListGrantRequestsRequest(kServer, &p);
       },
       "/base/v1/iam/grant-requests", ""},
      {"ApproveGrantRequest id escaped", [] { return NewApproveGrantRequestRequest(kServer, "gr/1", GrantRequestDecision{}); },
       "/base/v1/iam/grant-requests/gr%2F1/approve", ""},
  };
  for (const auto& c : cases) {
    // All rows share the assertions below, so without the name a failure would not show which row
    // it belongs to.
    SCOPED_TRACE(c.name);
    auto request = c.build();
    // A failed build has no URL to look at, so the test stops here, and the rows after it do not
    // run.
    ASSERT_TRUE(request) << request.error().Text();
    // Path and query are compared separately and without stopping, so one row can report both
    // mismatches.
    EXPECT_EQ(PathOf(request->url), c.path);
    EXPECT_EQ(QueryOf(request->url), c.query);
  }
}

// --- Request bodies -----------------------------------------------------

TEST(IdentityRequests, RequiredKeysAlwaysOptionalKeysWhenSet) {
  // Each row holds a name, a build function, the expected HTTP method and the exact JSON text.
  // Required keys appear even when empty or zero; optional ones appear only when set, and set
  // includes "", 0, false and []. A list has a third state: a required list that was never set is
  // written as null. The expected keys stand in alphabetical order at each level.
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
         // Empty() makes a list that is set but has no entries, so it is written as []. A default
         // list is null instead, as the create row above shows with "statements":null.
         return NewUpdateCustomPolicyRequest(kServer, "p1",
                                             CustomPolicyUpdateRequest{.Description = "", .Statements = List<PolicyStatement>::Empty()});
       },
       "PUT", R"({"description":"","statements":[]})"},
      {"a statement with empty actions, null conditions and a bare condition",
       [] {
         // Two optional lists, two outcomes: Actions is set and empty, so it is written as [],
         // while Conditions is left null and its key is missing.
         PolicyStatement s{.Actions = List<std::string>::Empty(), .Effect = PolicyStatementEffect::kPermit};
         // The default condition writes key and op as empty strings, since both are required, and
         // leaves out value and values. Arns is required inside resources and is written as []
         // here.
         PolicyStatement t{.Conditions = List<StatementCondition>{StatementCondition{}}, .Effect = PolicyStatementEffect::kForbid,
                           .NotActions = List<std::string>{"iam:*"},
                           .Resources = StatementResources{.Arns = List<std::string>::Empty(), .Kind = StatementResourcesKind::kNotArns}};
         // The brace list fills Statements in the order given, and the description, left unset,
         // does not appear.
         return NewUpdateCustomPolicyRequest(kServer, "p1", CustomPolicyUpdateRequest{.Statements = {s, t}});
       },
       "PUT",
       R"({"statements":[{"actions":[],"effect":"permit"},)"
       R"({"conditions":[{"key":"","op":""}],"effect":"forbid","notActions":["iam:*"],"resources":{"arns":[],"kind":"notArns"}}]})"},
      {"a condition with value and values together, principals with ref",
       [] {
         // Value and Values are independent optionals: when both are set both are written, and the
         // client does not pick one. Ref likewise appears only because it is set.
         PolicyStatement s{.Conditions = List<StatementCondition>{StatementCondition{
                               .Key = "aws:SourceIp", .Op = StatementConditionOp::kIpAddress, .Value = "10.0.0.0/8", .Values = List<std::string>{"a"}}},
                           .Effect = PolicyStatementEffect::kPermit,
                           .Principals = StatementPrincipals{.Kind = StatementPrincipalsKind::kGroup, .Ref = "g1"}};
         // The statement's actions, notActions and resources are all unset, so they are missing
         // from the nested object too, not written as null.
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
         // An empty scopeId that was set is sent, while the GrantRole row above never sets it and
         // sends no key. The scope type is given as plain text.
         return NewGrantGroupRoleRequest(kServer, "g1", GroupRoleGrantRequest{.Role = "r", .ScopeId = "", .ScopeType = "region"});
       },
       "POST", R"({"role":"r","scopeId":"","scopeType":"region"})"},
      // Service accounts, keys, profiles.
      {"CreateServiceAccount with an empty displayName",
       [] { return NewCreateServiceAccountRequest(kServer, "p1", CreateServiceAccountRequest{}); }, "POST", R"({"displayName":""})"},
      {"UpdateServiceAccount with state alone",
       [] {
         // The body names only the key being changed; the display name must not appear as an empty
         // string beside it.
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
         // The keys that the create request above always writes, such as name and trustPolicy, are
         // optional in the update, so only the ttl is sent.
         return NewUpdateInstanceProfileRequest(kServer, "p1", "ip1", UpdateInstanceProfileRequest{.CredentialTtlSeconds = 900});
       },
       "PATCH", R"({"credentialTtlSeconds":900})"},
      // OIDC providers.
      {"CreateOIDCProvider with empty required strings",
       [] { return NewCreateOIDCProviderRequest(kServer, CreateOIDCProviderRequest{}); }, "POST",
       R"({"clientId":"","clientSecretRef":"","displayName":"","issuerUrl":"","name":""})"},
      {"CreateOIDCProvider with jitEnabled false, empty scopes and a claim mapping",
       [] {
         // Setting an empty claim mapping is enough to write the nested object, and its three
         // required strings appear empty within it. The false flag and the empty scopes are kept
         // for the same reason: they were set.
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
         // JitEnabled needs its null state: the row above sends {} when it is unset, while a set
         // false has to reach the body.
         return NewUpdateOIDCProviderRequest(kServer, "op1",
                                             UpdateOIDCProviderRequest{.JitEnabled = false, .State = UpdateOIDCProviderRequestState::kDisabled});
       },
       "PATCH", R"({"jitEnabled":false,"state":"disabled"})"},
      // Guardrails, boundaries, resource policies.
      {"PutOrgGuardrail with statements never set", [] { return NewPutOrgGuardrailRequest(kServer, "o1", PutOrgGuardrailJSONRequestBody{}); },
       "PUT", R"({"statements":null})"},
      {"PutPermissionBoundary with an empty list",
       [] {
         // An empty action list is written as [], which is distinct from the null that the
         // guardrail row above writes for a list never set.
         return NewPutPermissionBoundaryRequest(kServer, "u1", PutPermissionBoundaryJSONRequestBody{.Actions = List<std::string>::Empty()});
       },
       "PUT", R"({"actions":[]})"},
      {"PutResourcePolicy keeps the ARN out of the body",
       [] {
         // The ARN belongs to the query, which the table above checks; this row makes sure that it
         // does not leak into the JSON as well.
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
         // The time keeps its +02:00 offset in the body and is not turned into 08:00 UTC. The tags
         // are given as b then a but written as a then b, so the output does not depend on
         // insertion order. A false mfaPresent is still sent.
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
         // The empty scope list is sent as [] and the ttl as the text given, whereas the row above
         // leaves both unset and sends {}.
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
    // The checks below read through the request, so a failed build has to end the test first, with
    // the builder's error as the message.
    ASSERT_TRUE(request) << request.error().Text();
    EXPECT_EQ(request->method, c.method);
    // This holds for each row, the DELETE ones and those whose body is just {} included.
    EXPECT_EQ(request->header.Get("Content-Type"), "application/json");
    // The body is compared with the literal as written, so a change in key order or spacing fails
    // a row even if the JSON means the same.
    EXPECT_EQ(BodyOf(*request), c.body);
  }
}

}  // namespace
}  // namespace gen
