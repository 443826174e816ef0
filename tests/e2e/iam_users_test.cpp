// The identity area's users, passwords, groups and group memberships under
// the real OpenTofu CLI against the fake platform: create, a plan that
// finds nothing to do, changes in place and by replacement, import, objects
// that vanished, failures that keep what was made, and destroy.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/crypto.h"
#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The requests of one method whose path starts with `prefix` (and, when
// `suffix` is given, ends with it).
std::string Header(const nlohmann::json& request, const std::string& name) {
  // An absent header and one with an empty value list both give "", so a check on the result fails
  // cleanly instead of indexing into nothing. Each header holds a list of values and the first is
  // returned. The lookup is by exact name, which is why the caller passes "idempotency-key" in
  // lower case.
  const auto& h = request["headers"];
  if (!h.contains(name) || h[name].empty()) return "";
  return h[name][0].get<std::string>();
}

// Adds nothing to VelmoraTest but the suite name. GoogleTest builds a new fixture object for each
// test, so a test cannot lean on members left by the one before.
class IAMUsers : public VelmoraTest {};

// Email and display name are passed bare and quoted here, while `extra` goes in unquoted as
// finished HCL lines, indentation included. The doubled braces are fmt's escape for a literal
// brace. An `extra` of "" leaves a blank line in the block, which HCL accepts.
std::string User(std::string_view email, std::string_view display_name, std::string_view extra = "") {
  return fmt::format(R"(
resource "velmora_user" "u" {{
  email        = {}
  display_name = {}
{}
}}
)",
                     HCLQuote(email), HCLQuote(display_name), extra);
}

// One user is carried through every step, so the order matters: each configuration differs from
// the one before in just the point under test, and ClearRequests before a change keeps earlier
// calls out of the counts.
TEST_F(IAMUsers, UserLifecycle) {
  // An address with a display-name part is sent and read back bare; the
  // configured text stays.
  const std::string email = "Ada Lovelace <ada@example.com>";
  Configure(User(email, "Ada", "  password = \"correct horse\""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  nlohmann::json st = State("velmora_user.u");
  EXPECT_EQ(st["email"], email);
  EXPECT_EQ(st["state"], "active");
  EXPECT_EQ(st["mfa_enabled"], false);
  EXPECT_EQ(st["password"], "correct horse");
  const std::string id = st["id"];
  EXPECT_THAT(id, ::testing::StartsWith("u-"));
  std::vector<nlohmann::json> creates = Calls("POST", "/v1/iam/users");
  ASSERT_EQ(creates.size(), 1u);
  // Both sides are parsed JSON, so key order is irrelevant but an extra field would fail. The
  // address must arrive without "Ada Lovelace" and the angle brackets, although the state checked
  // above keeps the full text.
  EXPECT_EQ(Body(creates[0]),
            nlohmann::json::parse(R"({"displayName":"Ada","email":"ada@example.com","password":"correct horse"})"));
  // Header gives "" for an absent key, so a create without one fails here with size 0 instead of
  // 36.
  EXPECT_EQ(Header(creates[0], "idempotency-key").size(), 36u);

  // A new display name is sent alone.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(User(email, "Ada L.", "  password = \"correct horse\""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  std::vector<nlohmann::json> patches = Calls("PATCH", "/v1/iam/users/");
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(Body(patches[0]), nlohmann::json::parse(R"({"displayName":"Ada L."})"));

  // A new password is kept but sent nowhere, with a warning.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(User(email, "Ada L.", "  password = \"battery staple\""));
  // Plan and Apply are run one by one because LastOutput follows the latest command: the warning
  // has to be looked for in the apply's output before the next Plan replaces it.
  ASSERT_TRUE(Plan(kPlanHasChanges));
  ASSERT_TRUE(Apply()) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("Password not sent"));
  EXPECT_THAT(LastOutput(), Not(HasSubstr("battery staple")));
  EXPECT_TRUE(Calls("PATCH", "/v1/").empty());
  EXPECT_TRUE(Calls("POST", "/v1/").empty());
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  EXPECT_EQ(State("velmora_user.u")["password"], "battery staple");

  // The same address written another way is the same user: stored as
  // configured, with no call.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(User("ada@example.com", "Ada L.", "  password = \"battery staple\""));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("updated in-place"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_user.u")["email"], "ada@example.com");
  EXPECT_TRUE(Calls("PATCH", "/v1/").empty());

  // Forgotten and imported: no password comes back, so the configuration
  // leaves it out.
  Configure(User("ada@example.com", "Ada L."));
  // State still holds "battery staple" at this point, so this shows that dropping the password
  // from the configuration is no change by itself. The import that follows then needs no password
  // in the configuration to plan empty.
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(StateRemove("velmora_user.u"));
  ASSERT_TRUE(Import("velmora_user.u", id)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  EXPECT_TRUE(State("velmora_user.u")["password"].is_null());

  // A new address is a new user.
  Configure(User("grace@example.com", "Ada L."));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string second = State("velmora_user.u")["id"];
  // A different id proves a second user was created, not the first one given a new address.
  EXPECT_NE(second, id);

  // Gone behind Terraform's back (the soft delete shows as 404).
  ASSERT_TRUE(fake().RemoveObject("/v1/iam/users/" + second));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be created"));
  Configure(User("grace@example.com", "Grace"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();

  // Without this, the DELETE that removed the first user during the replacement would be counted
  // along with the one from Destroy.
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Destroy()) << LastOutput();
  EXPECT_EQ(Calls("DELETE", "/v1/iam/users/").size(), 1u);
}

// The creating POST is not enough to reach every state: a PATCH follows when the new user's state
// differs from the configured one. "same" asks for the "active" a new user already has, so two
// creates lead to a single PATCH, the one for "other".
TEST_F(IAMUsers, DesiredStateAtCreate) {
  Configure(R"(
resource "velmora_user" "same" {
  email        = "same@example.com"
  display_name = "Same"
  state        = "active"
}

resource "velmora_user" "other" {
  email        = "other@example.com"
  display_name = "Other"
  state        = "suspended"
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_user.same")["state"], "active");
  EXPECT_EQ(State("velmora_user.other")["state"], "suspended");
  EXPECT_EQ(Calls("POST", "/v1/iam/users").size(), 2u);
  std::vector<nlohmann::json> patches = Calls("PATCH", "/v1/iam/users/");
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(Body(patches[0]), nlohmann::json::parse(R"({"state":"suspended"})"));
  // The count alone would not show which user was patched. The explicit get to std::string is
  // there because the id is a JSON value and has to be joined to a C string.
  EXPECT_EQ(patches[0]["path"], "/v1/iam/users/" + State("velmora_user.other")["id"].get<std::string>());

  // Back to active in place.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(R"(
resource "velmora_user" "same" {
  email        = "same@example.com"
  display_name = "Same"
  state        = "active"
}

resource "velmora_user" "other" {
  email        = "other@example.com"
  display_name = "Other"
  state        = "active"
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  patches = Calls("PATCH", "/v1/iam/users/");
  // "same" is unchanged and must stay silent. The PATCH to "suspended" was cleared above, so the
  // one left is the move back to "active".
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(Body(patches[0]), nlohmann::json::parse(R"({"state":"active"})"));
  ASSERT_TRUE(Destroy()) << LastOutput();
}

// Creating with a state takes two calls, and here the first succeeds and the second fails. The
// user then exists on the platform, so its id has to reach Terraform's state or nothing could
// delete it later.
TEST_F(IAMUsers, AFailedFollowUpKeepsTheUserTainted) {
  Configure(User("eve@example.com", "Eve", "  state = \"frozen\""));
  // The apply below is a raw CLI command that must exit with 1, and a raw command does not
  // initialise the new workspace by itself.
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("Set user state"));
  nlohmann::json st = State("velmora_user.u");
  EXPECT_THAT(st["id"].get<std::string>(), ::testing::StartsWith("u-"));
  // State records what the platform has, "active", and not the "frozen" that was asked for.
  EXPECT_EQ(st["state"], "active");
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("is tainted, so it must be replaced"));
  ASSERT_TRUE(Destroy()) << LastOutput();
  // The plan above was not applied, so the tainted user is still the one created first, and
  // destroy has exactly that one to delete.
  EXPECT_EQ(Calls("DELETE", "/v1/iam/users/").size(), 1u);
}

// The user block carries no password, so the secret travels through the second resource alone. The
// reference to velmora_user.u.id makes Terraform create the user first and destroy it last.
std::string UserWithPassword(std::string_view password) {
  return fmt::format(R"(
resource "velmora_user" "u" {{
  email        = "pat@example.com"
  display_name = "Pat"
}}

resource "velmora_iam_user_password" "p" {{
  user_id  = velmora_user.u.id
  password = {}
}}
)",
                     HCLQuote(password));
}

TEST_F(IAMUsers, UserPasswordSetsOncePerChangeAndNeverOnDestroy) {
  Configure(UserWithPassword("first secret"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  nlohmann::json st = State("velmora_iam_user_password.p");
  const std::string user_id = State("velmora_user.u")["id"];
  EXPECT_EQ(st["id"], user_id);
  // The fingerprint is the hex SHA-256 of the configured password. Later steps compare it to tell
  // which password was last set with success.
  EXPECT_EQ(st["password_fingerprint"], base::Sha256Hex("first secret"));
  // The suffix picks out the password calls. The prefix alone would match POSTs to any path below
  // a user.
  std::vector<nlohmann::json> sets = Calls("POST", "/v1/iam/users/", "/password");
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(Body(sets[0]), nlohmann::json::parse(R"({"password":"first secret"})"));

  ASSERT_TRUE(fake().ClearRequests());
  Configure(UserWithPassword("second secret"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(Calls("POST", "/v1/iam/users/", "/password").size(), 1u);
  EXPECT_EQ(State("velmora_iam_user_password.p")["password_fingerprint"], base::Sha256Hex("second secret"));
  // The fingerprint is kept out of the CLI output as well as the password, since a hash of a weak
  // password can be guessed offline.
  EXPECT_THAT(LastOutput(), Not(HasSubstr(base::Sha256Hex("second secret"))));

  // Imported: nothing is known of the password, so the next apply sets it.
  ASSERT_TRUE(StateRemove("velmora_iam_user_password.p"));
  ASSERT_TRUE(Import("velmora_iam_user_password.p", user_id)) << LastOutput();
  EXPECT_TRUE(State("velmora_iam_user_password.p")["password"].is_null());
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("updated in-place"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // The configuration still says "second secret", the password the platform already has. It is
  // sent again because the imported state holds null and the two cannot be compared.
  EXPECT_EQ(Calls("POST", "/v1/iam/users/", "/password").size(), 1u);

  // The platform refuses: the error names the status, never the password.
  ASSERT_TRUE(fake().AddFault({{"action", "status"},
                               {"method", "POST"},
                               {"pathPrefix", "/v1/iam/users/" + user_id + "/password"},
                               {"times", 1},
                               {"status", 400}}));
  Configure(UserWithPassword("third secret"));
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1)) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("Rotate user password"));
  EXPECT_THAT(LastOutput(), HasSubstr("400"));
  EXPECT_THAT(LastOutput(), Not(HasSubstr("third secret")));
  // A refused change must leave the old fingerprint. If the third one were stored, the next plan
  // would see no difference and the password would not be tried again.
  EXPECT_EQ(State("velmora_iam_user_password.p")["password_fingerprint"], base::Sha256Hex("second secret"));

  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Destroy()) << LastOutput();
  EXPECT_TRUE(Calls("POST", "/v1/").empty());
  // The prefix would also match a DELETE on the user's password path, so a count of one shows that
  // the password resource sends none and the user is deleted once.
  EXPECT_EQ(Calls("DELETE", "/v1/iam/users/").size(), 1u);
}

// Each of the five blocks breaks one rule and is otherwise acceptable, so every message can be
// traced to its attribute. For example "1234567" has 7 characters and is refused for length, while
// "long enough" has 11 and passes, leaving "x-abc" as that block's one error.
TEST_F(IAMUsers, ValidationRefusesBeforeAnyCall) {
  Configure(R"(
resource "velmora_iam_user_password" "short" {
  user_id  = "u-abc"
  password = "1234567"
}

resource "velmora_iam_user_password" "user" {
  user_id  = "x-abc"
  password = "long enough"
}

resource "velmora_iam_group" "g" {
  name = "9lives"
}

resource "velmora_iam_group_membership" "m" {
  group_id = "group-1"
  user_id  = "u-abc"
}

resource "velmora_user" "u" {
  email        = "a@example.com"
  display_name = "A"
  state        = ""
}
)");
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
  const std::string out = LastOutput();
  EXPECT_THAT(out, HasSubstr("Invalid Attribute Value Length"));
  EXPECT_THAT(out, HasSubstr("user_id = \"x-abc\""));
  EXPECT_THAT(out, HasSubstr("name = \"9lives\""));
  EXPECT_THAT(out, HasSubstr("group_id = \"group-1\""));
  EXPECT_THAT(out, HasSubstr("state = \"\""));
  // The request log comes back in a wrapper that can itself have failed, so it is checked before
  // it is read. An unreadable log must not pass for an empty one.
  auto calls = fake().Requests("/v1/");
  ASSERT_TRUE(calls);
  EXPECT_TRUE(calls->empty());
}

// `description` is a whole attribute line, not a value. That lets callers tell an attribute set to
// "" from one that is left out, a difference the lifecycle test depends on.
std::string GroupConfig(std::string_view name, std::string_view description, bool with_member) {
  std::string hcl = fmt::format(R"(
resource "velmora_user" "u" {{
  email        = "mel@example.com"
  display_name = "Mel"
}}

resource "velmora_iam_group" "g" {{
  name = {}
{}
}}
)",
                                HCLQuote(name), description);
  if (with_member) {
    // This part is appended without going through fmt, so its braces are single.
    hcl += R"(
resource "velmora_iam_group_membership" "m" {
  group_id = velmora_iam_group.g.id
  user_id  = velmora_user.u.id
}
)";
  }
  return hcl;
}

TEST_F(IAMUsers, GroupAndMembershipLifecycle) {
  Configure(GroupConfig("ops-team", "  description = \"on call\"", true));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string group_id = State("velmora_iam_group.g")["id"];
  const std::string user_id = State("velmora_user.u")["id"];
  // The same group:user form is what the import further down takes as its identifier.
  EXPECT_EQ(State("velmora_iam_group_membership.m")["id"], group_id + ":" + user_id);
  std::vector<nlohmann::json> creates = Calls("POST", "/v1/iam/groups");
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(Body(creates[0]), nlohmann::json::parse(R"({"description":"on call","name":"ops-team"})"));
  std::vector<nlohmann::json> adds = Calls("PUT", "/v1/iam/groups/");
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0]["path"], "/v1/iam/groups/" + group_id + "/members/" + user_id);
  // Both identifiers are in the path, so the PUT carries no body. An absent "body" key reads as ""
  // and passes too.
  EXPECT_EQ(adds[0].value("body", ""), "");
  // The refresh after the add counts the member.
  ASSERT_TRUE(ws().Expect({"apply", "-refresh-only", "-input=false", "-no-color", "-auto-approve"}));
  EXPECT_EQ(State("velmora_iam_group.g")["member_count"], 1);

  // An empty description is kept, though the platform keeps none; removing
  // it sends "".
  for (const std::string description : {"  description = \"\"", ""}) {
    SCOPED_TRACE(description);
    ASSERT_TRUE(fake().ClearRequests());
    Configure(GroupConfig("ops-team", description, true));
    ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
    std::vector<nlohmann::json> patches = Calls("PATCH", "/v1/iam/groups/");
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(Body(patches[0]), nlohmann::json::parse(R"({"description":""})"));
  }
  EXPECT_TRUE(State("velmora_iam_group.g")["description"].is_null());

  // Imported by identifier, and the membership by group:user.
  ASSERT_TRUE(StateRemove("velmora_iam_group.g"));
  ASSERT_TRUE(Import("velmora_iam_group.g", group_id)) << LastOutput();
  ASSERT_TRUE(StateRemove("velmora_iam_group_membership.m"));
  ASSERT_TRUE(Init());
  // A group id without ":user" must be refused. Nothing enters the state then, which leaves the
  // address free for the correct import below.
  ASSERT_TRUE(ws().Expect({"import", "-input=false", "-no-color", "velmora_iam_group_membership.m", group_id}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Invalid import ID"));
  EXPECT_THAT(LastOutput(), HasSubstr("got " + group_id));
  ASSERT_TRUE(Import("velmora_iam_group_membership.m", group_id + ":" + user_id)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // The member removed behind Terraform's back: added again.
  ASSERT_TRUE(fake().RemoveObject("/v1/iam/groups/" + group_id + "/members/" + user_id));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_iam_group_membership.m will be created"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();

  // A new name replaces the group, and with it the membership.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(GroupConfig("ops-team-2", "", true));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_iam_group.g must be replaced"));
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_iam_group_membership.m must be replaced"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string second = State("velmora_iam_group.g")["id"];
  EXPECT_NE(second, group_id);
  EXPECT_EQ(Calls("DELETE", "/v1/iam/groups/" + group_id).size(), 2u);  // member, then group

  // The group gone: both plan a create.
  ASSERT_TRUE(fake().RemoveObject("/v1/iam/groups/" + second));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_iam_group.g will be created"));
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_iam_group_membership.m will be created"));
  // The name changes as well, but with both objects gone there is nothing to replace, so this
  // apply is a plain create under the new name.
  Configure(GroupConfig("ops-team-3", "", true));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
