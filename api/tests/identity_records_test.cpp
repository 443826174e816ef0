// What the identity and access operations make of the fake platform's
// answers over loopback HTTP: e-mail fields decode to the bare address or
// fail the call, absent optionals stay absent and unknown values stay as
// received.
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

// One user document is changed in place from step to step, so the order matters: a named address
// first, then no email key, then two bad values. Each Put replaces what the fake stored at that
// path before the next read.
TEST_F(IdentityOverHTTP, EmailFieldsDecodeToTheBareAddressOrFailTheCall) {
  auto user = fakeapi::Json::parse(kUser);
  user["email"] = "Ann Lee <ann@b.example>";
  fake_.Put("/v1/iam/users/u1", user);
  auto named = client_.GetUserWithResponse(ctx_, "u1");
  ASSERT_TRUE(named) << named.error().Text();
  ASSERT_TRUE(named->JSON200) << named->Body;
  EXPECT_EQ(named->JSON200->Email.value, "ann@b.example");

  // A missing key is not the same as an empty one: without it the call succeeds and leaves an
  // empty value, while a present "" fails in the loop below.
  user.erase("email");
  fake_.Put("/v1/iam/users/u1", user);
  auto without = client_.GetUserWithResponse(ctx_, "u1");
  ASSERT_TRUE(without && without->JSON200);
  EXPECT_EQ(without->JSON200->Email.value, "");

  // A present but empty or unparsable address fails the whole answer, a
  // page of users included.
  for (const char* bad : {"", "not an address"}) {
    SCOPED_TRACE(bad);
    // Assigning puts back the key that was erased above, so both passes of the loop send a present
    // email.
    user["email"] = bad;
    fake_.Put("/v1/iam/users/u1", user);
    auto one = client_.GetUserWithResponse(ctx_, "u1");
    ASSERT_FALSE(one);
    EXPECT_EQ(one.error().Text(), kEmailError);
    // The list needs no Put of its own: the user stored at its single path turns up in the page,
    // and its one bad address leaves no page to read.
    auto page = client_.ListUsersWithResponse(ctx_, nullptr);
    ASSERT_FALSE(page);
    EXPECT_EQ(page.error().Text(), kEmailError);
  }

  fake_.Put("/v1/projects/p1/members/u1",
            fakeapi::Json::parse(R"({"bindings":[],"displayName":"A","email":"nobody","state":"active","userId":"u1"})"));
  // The member is stored at its own path but read through the list, so the failure has to come
  // from decoding an item inside a page.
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
  // The empty request log proves something only because it was cleared just before; the reads
  // above had filled it.
  auto created = client_.CreateUserWithResponse(ctx_, CreateUserRequest{.Email = "", .Password = "pw-never-sent"});
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error().Text(), kEmailError);
  EXPECT_TRUE(fake_.Requests().empty());
}

// Each block stores a document with keys left out or with odd values and reads it through the
// typed call. Missing optionals must test false, missing plain fields must hold their zero value,
// and neither may fail the call.
TEST_F(IdentityOverHTTP, AbsentOptionalsStayAbsentAndUnknownValuesStayAsReceived) {
  fake_.Put("/v1/projects/p1/iam/service-accounts/sa1/keys/k1",
            fakeapi::Json::parse(R"({"createdAt":"2024-05-01T10:00:00Z","id":"k1","kind":"hmac"})"));
  auto key = client_.GetSigningKeyWithResponse(ctx_, "p1", "sa1", "k1");
  ASSERT_TRUE(key && key->JSON200);
  // The three are joined with "or", so a single optional that was wrongly filled in is enough to
  // fail the check.
  EXPECT_FALSE(key->JSON200->Secret || key->JSON200->ExpiresAt || key->JSON200->Label);
  EXPECT_EQ(key->JSON200->Kind.value, "hmac");
  // Decoding keeps the received text even when it is none of the known kinds; Valid() is how a
  // caller finds that out.
  EXPECT_FALSE(key->JSON200->Kind.Valid());

  fake_.Put("/v1/iam/users/u1/tokens/t1",
            fakeapi::Json::parse(R"({"createdAt":"2024-05-01T10:00:00Z","id":"t1","kind":"pat","userId":"u1"})"));
  auto token = client_.GetPersonalAccessTokenWithResponse(ctx_, "u1", "t1");
  ASSERT_TRUE(token && token->JSON200);
  EXPECT_FALSE(token->JSON200->Token || token->JSON200->Scopes);

  auto profile = fakeapi::Json::parse(kProfile);
  // A plain integer has no unset state, so the missing key reads as 0, just as a sent 0 would.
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
  // The body has no version key, and the 3 from the path is not carried over into the record:
  // Version stays 0.
  auto version = client_.GetPolicyVersionWithResponse(ctx_, "p1", 3);
  // The message has to choose its source, because a failed result has an error but no Body to
  // print.
  ASSERT_TRUE(version && version->JSON200) << (version ? version->Body : version.error().Text());
  EXPECT_EQ(version->JSON200->Version, 0);
  ASSERT_EQ(version->JSON200->Statements.size(), 1u);
  EXPECT_EQ(version->JSON200->Statements[0].Effect.value, "audit");
  // This stops the test before the next line dereferences an unset list.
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

  // The user text is spliced in whole, giving an object whose only key is user, so the role
  // bindings are missing rather than empty. The leading std::string is needed for the + to join
  // the literals.
  fake_.Put("/v1/iam/me", fakeapi::Json::parse(std::string(R"({"user":)") + kUser + "}"));
  auto me = client_.GetMeWithResponse(ctx_);
  ASSERT_TRUE(me && me->JSON200);
  // IsNull() tells a list that never arrived from one that arrived empty.
  EXPECT_TRUE(me->JSON200->RoleBindings.IsNull());
  EXPECT_EQ(me->JSON200->User.Id, "u1");

  fake_.Put("/v1/iam/org-guardrails/o1",
            fakeapi::Json::parse(R"({"createdAt":"2024-05-01T10:00:00Z","createdBy":"u","orgId":"o1",)"
                                 R"("statements":[{"effect":"forbid","notActions":["iam:*"]}],"updatedAt":"2024-05-01T10:00:00Z"})"));
  auto guardrails = client_.ListOrgGuardrailsWithResponse(ctx_);
  ASSERT_TRUE(guardrails && guardrails->JSON200) << (guardrails ? guardrails->Body : guardrails.error().Text());
  ASSERT_EQ(guardrails->JSON200->Items.size(), 1u);
  EXPECT_EQ(guardrails->JSON200->Items[0].OrgId, "o1");

  // An object without items comes as a one-time answer here, and the call still succeeds with
  // nothing to iterate.
  Answer(200, "/v1/iam/resource-policies", "{}");
  auto policies = client_.ListResourcePoliciesWithResponse(ctx_, nullptr);
  ASSERT_TRUE(policies && policies->JSON200);
  EXPECT_TRUE(policies->JSON200->Items.empty());

  Answer(200, "/v1/iam/simulate", R"({"decision":"abstain","determining":[{"effect":"permit","kind":"session-policy",)"
                                  R"("policyId":"x","ref":"r","statementIndex":2}],"reason":"r"})");
  // The reply is canned, so the action and principal sent do not influence the decision; only the
  // decoding is under test.
  auto simulated = client_.SimulatePolicyWithResponse(ctx_, SimulateRequest{.Action = "a", .PrincipalId = "u1"});
  ASSERT_TRUE(simulated && simulated->JSON200);
  EXPECT_EQ(simulated->JSON200->Decision.value, "abstain");
  ASSERT_EQ(simulated->JSON200->Determining.size(), 1u);
  EXPECT_EQ(simulated->JSON200->Determining[0].Kind.value, "session-policy");
  EXPECT_EQ(simulated->JSON200->Determining[0].StatementIndex, 2);
}

}  // namespace
}  // namespace gen
