// The identity area's instance profiles and OIDC providers under the real
// OpenTofu CLI against the fake platform.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Takes instance profiles and OIDC providers through create, update, import, loss and destroy,
// checking the state against the calls and objects on the fake platform. Profile and Provider
// render a fixed resource plus extra attribute lines, so a step changes just what it passes in,
// and CallsIamProfiles filters the recorded calls by method and path prefix. Updates are expected
// as a PATCH whose whole body is compared, which catches unchanged fields being sent along. Each
// step starts from the state the previous one left, and the log is cleared before a step whose
// PATCH must stand alone.
std::vector<nlohmann::json> CallsIamProfiles(FakeServer& fake, std::string_view method, std::string_view prefix) {
  auto all = fake.Requests(prefix);
  EXPECT_TRUE(all) << all.error().Text();
  std::vector<nlohmann::json> out;
  if (!all) return out;
  for (auto& r : *all) {
    if (r.value("method", "") == method) out.push_back(std::move(r));
  }
  return out;
}

constexpr std::string_view kProfiles = "/v1/projects/p-e2e/iam/instance-profiles";
// In a raw string the backslashes are kept, so \" reaches the HCL file as an escaped quote and the
// policy can sit inside a quoted HCL string.
constexpr std::string_view kTrust = R"(permit (principal, action == Action::\"iam:AssumeInstanceProfile\", resource);)";

class IAMProfiles : public VelmoraTest {};

// The profile refers to the account's id, which makes Terraform create the account first. The
// extra text is pasted in as whole HCL lines, several of them joined by newlines.
std::string Profile(std::string_view name, std::string_view extra) {
  return fmt::format(R"(
resource "velmora_iam_service_account" "sa" {{
  display_name = "workload"
}}

resource "velmora_iam_instance_profile" "p" {{
  name               = {}
  display_name       = "Web"
  service_account_id = velmora_iam_service_account.sa.id
{}
}}
)",
                     HCLQuote(name), extra);
}

TEST_F(IAMProfiles, InstanceProfileLifecycle) {
  const std::string trust = fmt::format("  trust_policy = \"{}\"", kTrust);
  Configure(Profile("web", trust + "\n  description = \"front\""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  nlohmann::json st = State("velmora_iam_instance_profile.p");
  const std::string id = st["id"];
  EXPECT_THAT(id, ::testing::StartsWith("iprof-"));
  // Neither the lifetime nor the state is configured in this step, so both checks are on values
  // filled in as defaults.
  EXPECT_EQ(st["credential_ttl_seconds"], 3600);
  EXPECT_EQ(st["state"], "active");

  // Only the lifetime changes: only it is sent, and the description the
  // configuration now leaves to the platform stays.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(Profile("web", trust + "\n  credential_ttl_seconds = 900"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  std::vector<nlohmann::json> patches = CallsIamProfiles(fake(), "PATCH", kProfiles);
  ASSERT_EQ(patches.size(), 1u);
  // The JSON library reads a list of string-keyed pairs as an object, so this is
  // {"credentialTtlSeconds": 900}. A null description in the body would fail the comparison.
  EXPECT_EQ(Body(patches[0]), nlohmann::json({{"credentialTtlSeconds", 900}}));
  EXPECT_EQ(State("velmora_iam_instance_profile.p")["description"], "front");

  // A trust policy that is not Cedar is refused by the platform.
  Configure(Profile("web", "  trust_policy = \"allow everything\"\n  credential_ttl_seconds = 900"));
  ASSERT_TRUE(Init());
  // The command is run directly because it has to exit with 1; the policy text gets past planning
  // and is refused only when the update is sent.
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Update instance profile"));
  EXPECT_THAT(LastOutput(), HasSubstr("Cedar"));

  // Imported with the project part.
  Configure(Profile("web", trust + "\n  credential_ttl_seconds = 900"));
  ASSERT_TRUE(StateRemove("velmora_iam_instance_profile.p"));
  ASSERT_TRUE(Import("velmora_iam_instance_profile.p", fmt::format("{}/{}", kProject, id))) << LastOutput();
  // This also shows that the refused update left the old trust policy in place, since a changed
  // one would appear in the plan.
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // A new name is a new profile.
  Configure(Profile("api", trust));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string second = State("velmora_iam_instance_profile.p")["id"];

  // The service account deleted while the profile stays: the profile reads
  // as orphaned and stays in the state.
  const std::string account = State("velmora_iam_service_account.sa")["id"];
  Configure(fmt::format(R"(
resource "velmora_iam_instance_profile" "p" {{
  name               = "api"
  display_name       = "Web"
  service_account_id = {}
{}
}}
)",
                        HCLQuote(account), trust));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // A refresh-only apply writes what the platform now reports into the state and changes no
  // objects, so the new profile state becomes visible to State.
  ASSERT_TRUE(ws().Expect({"apply", "-refresh-only", "-input=false", "-no-color", "-auto-approve"}));
  EXPECT_EQ(State("velmora_iam_instance_profile.p")["state"], "orphaned");
  EXPECT_EQ(State("velmora_iam_instance_profile.p")["id"], second);

  ASSERT_TRUE(fake().RemoveObject(fmt::format("{}/{}", kProfiles, second)));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_iam_instance_profile.p will be created"));
  ASSERT_TRUE(Destroy()) << LastOutput();
}

std::string Provider(std::string_view extra) {
  return fmt::format(R"(
resource "velmora_iam_oidc_provider" "o" {{
  name              = "corp"
  display_name      = "Corp SSO"
  issuer_url        = "https://sso.example.com"
  client_id         = "velmora"
  client_secret_ref = "kv/data/oidc/corp#secret"
{}
}}
)",
                     extra);
}

TEST_F(IAMProfiles, OIDCProviderLifecycle) {
  Configure(Provider(""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  nlohmann::json st = State("velmora_iam_oidc_provider.o");
  const std::string id = st["id"];
  EXPECT_THAT(id, ::testing::StartsWith("oidcp-"));
  EXPECT_EQ(st["jit_enabled"], true);
  EXPECT_EQ(st["state"], "active");
  EXPECT_EQ(st["scopes"], nlohmann::json::array({"email", "openid", "profile"}));
  EXPECT_THAT(LastOutput(), Not(HasSubstr("kv/data/oidc/corp#secret")));
  std::vector<nlohmann::json> creates = CallsIamProfiles(fake(), "POST", "/v1/iam/oidc-providers");
  ASSERT_EQ(creates.size(), 1u);
  // Unset attributes are left out of the create, so the scopes and jit_enabled values seen in the
  // state were not sent by the client.
  EXPECT_FALSE(Body(creates[0]).contains("scopes"));
  EXPECT_FALSE(Body(creates[0]).contains("jitEnabled"));

  // New scopes are sent; the platform answers them in its own order and the
  // configured order stays.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(Provider("  scopes = [\"openid\", \"groups\", \"email\"]\n  jit_enabled = false"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  std::vector<nlohmann::json> patches = CallsIamProfiles(fake(), "PATCH", "/v1/iam/oidc-providers/");
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(Body(patches[0]), nlohmann::json::parse(R"({"jitEnabled":false,"scopes":["openid","groups","email"]})"));
  EXPECT_EQ(State("velmora_iam_oidc_provider.o")["scopes"], nlohmann::json::array({"openid", "groups", "email"}));
  auto stored = fake().Object("/v1/iam/oidc-providers/" + id);
  // Two layers are checked: the lookup itself must succeed, and it must have found an object. The
  // double dereference below unwraps them in that order.
  ASSERT_TRUE(stored && stored->has_value());
  EXPECT_EQ((**stored)["scopes"], nlohmann::json::array({"email", "groups", "openid"}));

  // A new secret reference alone is sent alone.
  ASSERT_TRUE(fake().ClearRequests());
  std::string rotated = Provider("  scopes = [\"openid\", \"groups\", \"email\"]\n  jit_enabled = false");
  // 11 is the length of "corp#secret". The search skips the name "corp", which has no "#secret"
  // after it, and turns the reference into kv/data/oidc/corp#secret2.
  rotated.replace(rotated.find("corp#secret"), 11, "corp#secret2");
  Configure(rotated);
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  patches = CallsIamProfiles(fake(), "PATCH", "/v1/iam/oidc-providers/");
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(Body(patches[0]), nlohmann::json::parse(R"({"clientSecretRef":"kv/data/oidc/corp#secret2"})"));

  ASSERT_TRUE(StateRemove("velmora_iam_oidc_provider.o"));
  ASSERT_TRUE(Import("velmora_iam_oidc_provider.o", id)) << LastOutput();
  // The import holds the platform's order of the configured scopes: the
  // same scopes, nothing to send.
  EXPECT_EQ(State("velmora_iam_oidc_provider.o")["scopes"], nlohmann::json::array({"email", "groups", "openid"}));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  // The state holds email, groups, openid and the configuration openid, groups, email; an apply
  // over that difference must not send an update.
  EXPECT_TRUE(CallsIamProfiles(fake(), "PATCH", "/v1/iam/oidc-providers/").empty());
  // A scope less is a change.
  std::string fewer = Provider("  scopes = [\"openid\", \"email\"]\n  jit_enabled = false");
  // The rotated reference has to be repeated here, or the old one would be sent back together with
  // the scopes.
  fewer.replace(fewer.find("corp#secret"), 11, "corp#secret2");
  Configure(fewer);
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  patches = CallsIamProfiles(fake(), "PATCH", "/v1/iam/oidc-providers/");
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(Body(patches[0]), nlohmann::json::parse(R"({"scopes":["openid","email"]})"));

  ASSERT_TRUE(fake().RemoveObject("/v1/iam/oidc-providers/" + id));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be created"));
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(IAMProfiles, OIDCProviderCreatedDisabled) {
  Configure(Provider("  state = \"disabled\""));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_iam_oidc_provider.o")["state"], "disabled");
  // The log was not cleared after the create, so it covers the provider's whole life so far: one
  // PATCH, carrying only the state, brings it to disabled.
  std::vector<nlohmann::json> patches = CallsIamProfiles(fake(), "PATCH", "/v1/iam/oidc-providers/");
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(Body(patches[0]), nlohmann::json({{"state", "disabled"}}));
  // Imported by identifier with the configuration's defaults: nothing to do.
  const std::string id = State("velmora_iam_oidc_provider.o")["id"];
  ASSERT_TRUE(StateRemove("velmora_iam_oidc_provider.o"));
  ASSERT_TRUE(Import("velmora_iam_oidc_provider.o", id)) << LastOutput();
  // The configuration sets neither scopes nor jit_enabled, so the values the import read for them
  // must not be planned away.
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
