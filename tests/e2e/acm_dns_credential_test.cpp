// velmora_acm_dns_credential under the real OpenTofu CLI against the fake
// platform: create, a clean plan, the token rotated in place, zones spelt
// differently planning nothing (also after an import), a replacement, an import whose first apply
// rotates the token, a vanished credential, and a delete refused while a
// domain binding uses it. The token never shows in the output.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class AcmDnsCredential : public VelmoraTest {
 protected:
};

TEST_F(AcmDnsCredential, Lifecycle) {
  const auto config = [](std::string_view token, std::string_view zones) {
    return fmt::format(R"(
resource "velmora_acm_dns_credential" "cf" {{
  name         = "cloudflare-main"
  dns_provider = "cloudflare"
  token        = "{}"
  zones        = {}
}}
)",
                       token, zones);
  };
  const std::string prefix = fmt::format("/v1/projects/{}/acm/dns-credentials", kProject);
  Configure(config("cf-token-one-s3cr3t", R"(["Example.COM", "example.org"])"));
  ASSERT_TRUE(ApplyAndSettle());
  nlohmann::json st = State("velmora_acm_dns_credential.cf");
  const std::string id = st["id"];
  const std::string first_print = st["token_fingerprint"];
  EXPECT_EQ(st["state"], "active");
  EXPECT_EQ(st["warnings"], nlohmann::json::array());
  EXPECT_THAT(st["zones"], ::testing::UnorderedElementsAre("Example.COM", "example.org"));
  EXPECT_THAT(LastOutput(), Not(HasSubstr("s3cr3t")));
  auto posts = Calls("POST", prefix);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(posts[0]["body"].get<std::string>()),
            nlohmann::json::parse(R"({"name":"cloudflare-main","provider":"cloudflare",
                "token":"cf-token-one-s3cr3t","zones":["Example.COM","example.org"]})"));

  // A new token is rotated in place: only the token is sent.
  ASSERT_TRUE(fake().ClearRequests());
  Configure(config("cf-token-two-s3cr3t", R"(["Example.COM", "example.org"])"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("updated in-place"));
  EXPECT_THAT(LastOutput(), Not(HasSubstr("s3cr3t")));
  ASSERT_TRUE(ApplyAndSettle());
  auto puts = Calls("PUT", prefix + "/" + id + "/token");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(puts[0]["body"].get<std::string>()),
            nlohmann::json::parse(R"({"token":"cf-token-two-s3cr3t"})"));
  EXPECT_THAT(Calls("POST", prefix), IsEmpty());
  st = State("velmora_acm_dns_credential.cf");
  EXPECT_EQ(st["id"], id);
  EXPECT_NE(st["token_fingerprint"], first_print);

  // The same zones spelt and ordered otherwise: nothing to do.
  Configure(config("cf-token-two-s3cr3t", R"(["EXAMPLE.org", " example.com"])"));
  ASSERT_TRUE(Plan(kPlanNoChanges));
  Configure(config("cf-token-two-s3cr3t", R"(["Example.COM", "example.org"])"));

  // Imported: the first apply takes the configured token by a rotation.
  ASSERT_TRUE(StateRemove("velmora_acm_dns_credential.cf"));
  ASSERT_TRUE(Import("velmora_acm_dns_credential.cf", fmt::format("{}/{}", kProject, id)));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("updated in-place"));
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_EQ(Calls("PUT", prefix + "/" + id + "/token").size(), 1u);

  // Another zone is another credential.
  Configure(config("cf-token-two-s3cr3t", R"(["example.org", "example.com", "example.net"])"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle());
  const std::string second = State("velmora_acm_dns_credential.cf")["id"];
  EXPECT_NE(second, id);

  // Gone behind Terraform's back: planned as a create.
  ASSERT_TRUE(fake().RemoveObject(prefix + "/" + second));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be created"));
  ASSERT_TRUE(ApplyAndSettle());
  const std::string third = State("velmora_acm_dns_credential.cf")["id"];

  // A domain binding that names it keeps it.
  const std::string binding = fmt::format("/v1/projects/{}/acm/domains/dom-1", kProject);
  ASSERT_TRUE(fake().PutObject(binding, {{"id", "dom-1"}, {"credentialId", third}}));
  ASSERT_TRUE(ws().Expect({"destroy", "-input=false", "-no-color", "-auto-approve"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("DNS credential is still in use"));
  EXPECT_THAT(LastOutput(), HasSubstr("credential " + third + " is still the solver of a domain binding"));
  ASSERT_TRUE(fake().RemoveObject(binding));
  ASSERT_TRUE(Destroy());
}

TEST_F(AcmDnsCredential, ARefusedTokenWritesNoStateAndShowsNoToken) {
  Configure(R"(
resource "velmora_acm_dns_credential" "bad" {
  dns_provider = "cloudflare"
  token        = "invalid-token-s3cr3t"
  zones        = ["example.com"]
}
)");
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Create DNS credential"));
  EXPECT_THAT(LastOutput(), Not(HasSubstr("s3cr3t")));
  ASSERT_TRUE(ws().Expect({"state", "list"}));
  EXPECT_THAT(ws().last().stdout_text, Not(HasSubstr("velmora_acm_dns_credential")));
}

}  // namespace
}  // namespace e2e
