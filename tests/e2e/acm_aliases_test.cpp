// velmora_front_door_aliases under the real OpenTofu CLI against the fake
// platform: the configured list replaces the cluster's, each alias's state
// shows, an alias taken out is removed, the singleton imports only by its
// fixed id, a front door that is not there is reported as the platform
// words it, nine aliases are refused before any call, and destroy empties
// the list.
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

class AcmAliases : public VelmoraTest {
 protected:
  std::vector<nlohmann::json> Puts() {
    std::vector<nlohmann::json> out;
    auto all = fake().Requests("/v1/admin/front-door/aliases");
    EXPECT_TRUE(all);
    if (!all) return out;
    for (const auto& r : *all) {
      if (r.value("method", "") == "PUT") out.push_back(nlohmann::json::parse(r.value("body", "{}")));
    }
    EXPECT_TRUE(fake().ClearRequests());
    return out;
  }
};

constexpr std::string_view kCertificates = R"(
resource "velmora_certificate" "app" {
  type        = "private"
  domain_name = "app.example.com"
}
)";

TEST_F(AcmAliases, ReplacesTheWholeList) {
  auto issue = fake().Control("POST", "acm/certificate-outcomes", {{"outcome", "issued"}, {"times", 2}});
  ASSERT_TRUE(issue && issue->status == 201);
  const auto config = [](std::string_view aliases) {
    return std::string(kCertificates) + fmt::format(R"(
resource "velmora_front_door_aliases" "fd" {{
  aliases = [{}]
}}
)",
                                                  aliases);
  };
  const std::string app = R"({ name = "app.example.com", certificate_id = velmora_certificate.app.id })";
  const std::string other = R"({ name = "www.example.net", certificate_id = velmora_certificate.app.id })";
  Configure(config(app + ", " + other));
  ASSERT_TRUE(ApplyAndSettle());
  nlohmann::json st = State("velmora_front_door_aliases.fd");
  EXPECT_EQ(st["id"], "front-door-aliases");
  EXPECT_EQ(st["states"], nlohmann::json::parse(R"({"app.example.com":"serving","www.example.net":"names_mismatch"})"));
  EXPECT_EQ(st["state_reasons"],
            nlohmann::json::parse(R"({"www.example.net":"the certificate does not cover www.example.net"})"));
  std::vector<nlohmann::json> puts = Puts();
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0]["aliases"].size(), 2u);

  // One taken out: the list is replaced by the rest.
  Configure(config(app));
  ASSERT_TRUE(ApplyAndSettle());
  puts = Puts();
  ASSERT_EQ(puts.size(), 1u);
  const std::string cert_id = State("velmora_certificate.app")["id"];
  EXPECT_EQ(puts[0], nlohmann::json::parse(fmt::format(
                         R"({{"aliases":[{{"certificateId":"{}","name":"app.example.com"}}]}})", cert_id)));
  EXPECT_EQ(State("velmora_front_door_aliases.fd")["state_reasons"], nlohmann::json::object());

  // Imported by the fixed id only.
  ASSERT_TRUE(StateRemove("velmora_front_door_aliases.fd"));
  ASSERT_TRUE(ws().Expect({"import", "-input=false", "-no-color", "velmora_front_door_aliases.fd", "aliases"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("import it with the id \"front-door-aliases\", got \"aliases\""));
  ASSERT_TRUE(Import("velmora_front_door_aliases.fd", "front-door-aliases "));
  ASSERT_TRUE(Plan(kPlanNoChanges));

  // An empty set empties the list; so does destroy.
  Configure(config(""));
  ASSERT_TRUE(ApplyAndSettle());
  EXPECT_EQ(Puts(), std::vector<nlohmann::json>{nlohmann::json::parse(R"({"aliases":[]})")});
  EXPECT_EQ(State("velmora_front_door_aliases.fd")["states"], nlohmann::json::object());
  Configure(config(app));
  ASSERT_TRUE(ApplyAndSettle());
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Destroy());
  EXPECT_EQ(Puts().front(), nlohmann::json::parse(R"({"aliases":[]})"));
}

TEST_F(AcmAliases, NoFrontDoorAndTooManyAliases) {
  auto off = fake().Control("PUT", "acm/admin", {{"frontDoor", false}});
  ASSERT_TRUE(off && off->status == 200);
  Configure(R"(
resource "velmora_front_door_aliases" "fd" {
  aliases = []
}
)");
  ASSERT_TRUE(Init());
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("Update front door aliases"));
  EXPECT_THAT(LastOutput(), HasSubstr("http 501"));

  std::string nine;
  for (int i = 0; i < 9; ++i) nine += fmt::format(R"({{ name = "a{}.example.com", certificate_id = "cert-x" }},)", i);
  Configure(fmt::format(R"(
resource "velmora_front_door_aliases" "fd" {{
  aliases = [{}]
}}
)",
                        nine));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ws().Expect({"plan", "-input=false", "-no-color"}, 1));
  EXPECT_THAT(LastOutput(), HasSubstr("aliases"));
  auto calls = fake().Requests("/v1/");
  ASSERT_TRUE(calls);
  EXPECT_THAT(*calls, IsEmpty());
}

}  // namespace
}  // namespace e2e
