// velmora_acm_settings under the real OpenTofu CLI against the fake
// platform: each apply writes the settings with one PUT and hands back what
// the configuration leaves out, the configured spelling of contacts and of
// the zone plans no change, a production CA needs confirm_production, the
// singleton imports only by its fixed id, and destroy resets exactly the
// settings set through the API.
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

class AcmSettings : public VelmoraTest {
 protected:
  // The bodies of the PUTs of the settings since the last call.
  std::vector<nlohmann::json> Puts() {
    std::vector<nlohmann::json> out;
    auto all = fake().Requests("/v1/admin/acm/settings");
    EXPECT_TRUE(all);
    if (!all) return out;
    for (const auto& r : *all) {
      if (r.value("method", "") == "PUT") out.push_back(nlohmann::json::parse(r.value("body", "{}")));
    }
    EXPECT_TRUE(fake().ClearRequests());
    return out;
  }
};

TEST_F(AcmSettings, AppliesResetsImportsAndHandsBack) {
  Configure(R"(
resource "velmora_acm_settings" "s" {
  contacts        = ["ops@example.com", "MAILTO:sec@example.com"]
  ca_bundle       = "/etc/velmora/acme-ca.pem"
  validation_zone = "ACME.Example.com."
}
)");
  ASSERT_TRUE(ApplyAndSettle());
  nlohmann::json st = State("velmora_acm_settings.s");
  EXPECT_EQ(st["id"], "acm-settings");
  EXPECT_EQ(st["sources"]["contacts"], "settings");
  EXPECT_EQ(st["sources"]["enabled"], "environment");
  EXPECT_EQ(st["staging"], true);  // the environment's default, read back
  EXPECT_EQ(st["validation_zone"], "ACME.Example.com.");
  std::vector<nlohmann::json> puts = Puts();
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0], nlohmann::json::parse(R"({"caBundle":"/etc/velmora/acme-ca.pem",
      "contacts":["ops@example.com","MAILTO:sec@example.com"],"validationZone":"ACME.Example.com."})"));

  // Left out now: handed back to the environment in the same PUT.
  const auto staging_config = [](std::string_view extra) {
    return fmt::format(R"(
resource "velmora_acm_settings" "s" {{
  enabled       = true
  directory_url = "https://acme-staging.example/directory"
  staging       = {}
}}
)",
                       extra);
  };
  Configure(staging_config("true"));
  ASSERT_TRUE(ApplyAndSettle());
  puts = Puts();
  ASSERT_GE(puts.size(), 1u);
  EXPECT_EQ(puts[0], nlohmann::json::parse(R"({"directoryUrl":"https://acme-staging.example/directory",
      "enabled":true,"staging":true,"reset":["contacts","caBundle","validationZone"]})"));
  st = State("velmora_acm_settings.s");
  EXPECT_EQ(st["contacts"], nlohmann::json::array());
  EXPECT_EQ(st["sources"]["caBundle"], "environment");
  EXPECT_EQ(st["ready"], true);
  EXPECT_EQ(st["test_only"], true);

  // A production CA needs the confirmation, which the plan asks for before
  // the platform would refuse the write.
  Configure(staging_config("false"));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Production issuance not confirmed"));
  EXPECT_THAT(LastOutput(), HasSubstr("confirm_production = true"));
  EXPECT_TRUE(Puts().empty());
  Configure(staging_config("false\n  confirm_production = true"));
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_EQ(State("velmora_acm_settings.s")["test_only"], false);
  ASSERT_TRUE(fake().ClearRequests());

  // Imported by its fixed id only; then a clean plan.
  Configure(staging_config("false"));
  ASSERT_TRUE(ApplyAndSettle());
  ASSERT_TRUE(StateRemove("velmora_acm_settings.s"));
  ASSERT_TRUE(ws().Expect({"import", "-input=false", "-no-color", "velmora_acm_settings.s", "settings"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("import them with the id \"acm-settings\", got \"settings\""));
  ASSERT_TRUE(Import("velmora_acm_settings.s", " acm-settings "));
  ASSERT_TRUE(Plan(kPlanNoChanges));
  ASSERT_TRUE(fake().ClearRequests());

  // Destroy hands back exactly what the API set.
  ASSERT_TRUE(Destroy());
  puts = Puts();
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0], nlohmann::json::parse(
                         R"({"confirmProduction":true,"reset":["enabled","directoryUrl","staging"]})"));
}

TEST_F(AcmSettings, DestroyWithNothingSetSendsNothingAndANonAdminIsRefused) {
  Configure(R"(
resource "velmora_acm_settings" "s" {}
)");
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_EQ(State("velmora_acm_settings.s")["sources"]["enabled"], "environment");
  ASSERT_TRUE(Destroy());
  EXPECT_THAT(Puts(), ::testing::SizeIs(1));  // the apply's PUT, with an empty body; the destroy's none

  auto refuse = fake().Control("PUT", "acm/admin", {{"admin", false}});
  ASSERT_TRUE(refuse && refuse->status == 200);
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Read ACME settings"));
  EXPECT_THAT(LastOutput(), HasSubstr("403"));
}

}  // namespace
}  // namespace e2e
