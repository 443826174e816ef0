// Identity and access answers that stay raw, and the sign-in calls, against
// the fake platform over loopback HTTP: answers kept in Body (the front
// login page and form among them), the inline answers of the bootstrap
// resets, and failed sign-in calls that quote none of their secrets.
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
using areatest::kUser;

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
