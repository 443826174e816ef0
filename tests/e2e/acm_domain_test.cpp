// velmora_acm_domain under the real OpenTofu CLI against the fake platform:
// a delegated binding that stays pending and then verifies on a refresh,
// a verify that fails leaving the refresh good, an import of a name spelt
// otherwise with a clean plan, a replacement, a vanished binding, destroy.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;

class AcmDomain : public VelmoraTest {
 protected:
  int Verifies(const std::string& id) {
    auto all = fake().Requests(fmt::format("/v1/projects/{}/acm/domains/{}/actions/verify", kProject, id));
    EXPECT_TRUE(all);
    return all ? static_cast<int>(all->size()) : 0;
  }
};

TEST_F(AcmDomain, DelegationVerifiesOnRefresh) {
  const auto config = [](std::string_view domain, std::string_view solver) {
    return fmt::format(R"(
resource "velmora_acm_domain" "d" {{
  domain = "{}"
  solver = "{}"
}}
)",
                       domain, solver);
  };
  Configure(config("Shop.Example.COM", "cname"));
  ASSERT_TRUE(ApplyAndSettle());
  nlohmann::json st = State("velmora_acm_domain.d");
  const std::string id = st["id"];
  EXPECT_EQ(st["domain"], "Shop.Example.COM");
  EXPECT_EQ(st["state"], "pending_cname");
  EXPECT_EQ(st["cname_instruction"], fmt::format("Create a CNAME record _acme-challenge.shop.example.com pointing "
                                                 "to {}.validation.fake.test",
                                                 id));
  EXPECT_TRUE(st["verified_at"].is_null());
  EXPECT_GE(Verifies(id), 1);  // the settling plan's refresh asked again

  // A verify that fails leaves the refresh good.
  ASSERT_TRUE(fake().AddFault({{"pathPrefix", fmt::format("/v1/projects/{}/acm/domains/{}/actions/verify",
                                                          kProject, id)},
                               {"status", 503},
                               {"times", 1}}));
  ASSERT_TRUE(Plan(kPlanNoChanges));

  // The record resolves now: the next refresh finds the binding verified.
  auto resolve = fake().Control("PUT", "acm/settings", {{"cnamesResolve", true}});
  ASSERT_TRUE(resolve && resolve->status == 200);
  ASSERT_TRUE(ws().Expect({"apply", "-refresh-only", "-auto-approve", "-input=false", "-no-color"}));
  st = State("velmora_acm_domain.d");
  EXPECT_EQ(st["state"], "verified");
  EXPECT_TRUE(st["state_reason"].is_null());
  EXPECT_FALSE(st["verified_at"].is_null());
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Plan(kPlanNoChanges));
  EXPECT_EQ(Verifies(id), 0);  // verified: read with a GET alone

  // Imported: the platform's lower case against the configured spelling plans nothing.
  ASSERT_TRUE(StateRemove("velmora_acm_domain.d"));
  ASSERT_TRUE(Import("velmora_acm_domain.d", fmt::format("{}/{}", kProject, id)));
  ASSERT_TRUE(Plan(kPlanNoChanges));

  // Another solver is another binding.
  Configure(config("Shop.Example.COM", "vmdns"));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("must be replaced"));
  ASSERT_TRUE(ApplyAndSettle());
  const std::string second = State("velmora_acm_domain.d")["id"];
  EXPECT_NE(second, id);
  EXPECT_EQ(State("velmora_acm_domain.d")["state"], "verified");

  // Gone behind Terraform's back: planned as a create.
  ASSERT_TRUE(fake().RemoveObject(fmt::format("/v1/projects/{}/acm/domains/{}", kProject, second)));
  ASSERT_TRUE(Plan(kPlanHasChanges));
  EXPECT_THAT(LastOutput(), HasSubstr("will be created"));
  ASSERT_TRUE(ApplyAndSettle());
  ASSERT_TRUE(Destroy());
}

TEST_F(AcmDomain, CloudflareNeedsAnExistingCredential) {
  Configure(R"(
resource "velmora_acm_dns_credential" "cf" {
  dns_provider = "cloudflare"
  token        = "cf-token"
  zones        = ["example.com"]
}

resource "velmora_acm_domain" "d" {
  domain        = "api.example.com"
  solver        = "cloudflare"
  credential_id = velmora_acm_dns_credential.cf.id
}
)");
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_EQ(State("velmora_acm_domain.d")["credential_id"], State("velmora_acm_dns_credential.cf")["id"]);
  ASSERT_TRUE(Destroy());  // the binding goes first, so the credential is free
}

}  // namespace
}  // namespace e2e
