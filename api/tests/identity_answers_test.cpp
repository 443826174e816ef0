// The typed field that each declared status of the identity and access
// operations fills, against the fake platform over loopback HTTP.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/identity.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/identity_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Against the fake platform ------------------------------------------

using areatest::IdentityOverHTTP;
using areatest::kPolicy;
using areatest::kProfile;
using areatest::kUser;

// This is the answer body for the two rows that end in a session, Login and OidcCallback. The
// compiler joins the adjacent raw literals with nothing between them, so the comma that separates
// the email from the id has to stay at the end of the first piece. The user object is given with
// its timestamps, creator and state, not just the token, so that the typed 200 field is filled
// from a full record.
constexpr const char* kSession =
    R"({"token":"tok","user":{"createdAt":"2024-05-01T10:00:00Z","createdBy":"admin","displayName":"Ann","email":"ann@b.example",)"
    R"("id":"u1","state":"active","updatedAt":"2024-05-01T10:00:00Z"}})";

// Whether a typed field is filled depends on the operation, the status and the content type
// together. A declared status with a JSON answer fills the field of that number, while an
// undeclared status leaves the probed fields empty. A declared status answered as text/plain fills
// nothing either: AddGroupMember with 409 fills its 409 field from a problem answer, but not from
// the plain text "already a member". Similar operations can differ, so expectations cannot be
// copied between them: RevokeGroupRole declares 404 and RevokeRole does not; GrantGroupRole
// declares 409 and GrantRole does not.
TEST_F(IdentityOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  // The path is shared by every row whose operation works on users, including those for passwords,
  // role bindings, MFA and personal access tokens. The rows give a leading part of the path and
  // not the full one: GetUser for u1 is listed under this same value, without the id. Rows for
  // other resources spell out their own collection path in the same way.
  const std::string users = "/v1/iam/users";
  // Each row gives a label, the status to answer, the path, the body and its content type, then
  // the call with the fields to look at, and last the field expected to be filled. An empty last
  // column means that none of the listed fields may be filled. A row can only probe fields that
  // the response type has, so one for an undeclared status lists neighbours instead: DeleteUser
  // with 404 looks at 401, 403 and 409. Problem rows leave body and content type empty; the 204
  // rows have an empty body but name application/json, and must still fill nothing.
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
  // The rows are only data until this call, which runs them and compares the outcome with the last
  // column. A new case therefore needs just another row. When adding one for a declared status,
  // list some other field of the same response beside the expected one where there is one, as
  // CreateInstanceProfile with 422 does with 201 and 409, so that the row also shows which fields
  // should have stayed empty.
  ExpectStatusCases(cases);
}

}  // namespace
}  // namespace gen
