// velmora_network_security_group_rules under the real CLI against the fake
// platform.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

std::string ConfigNetworkRules(std::string_view rules) {
  return fmt::format(R"(resource "velmora_security_group" "web" {{
  name = "web"
}}

resource "velmora_network_security_group_rules" "web" {{
  security_group_id = velmora_security_group.web.id
  rules = [
{}
  ]
}}
)",
                     rules);
}

constexpr const char* kSSH = R"(    { direction = "ingress", protocol = "tcp", from_port = 22, to_port = 22,
      source_type = "cidr", source = "10.0.0.0/8", description = "" },)";
constexpr const char* kHTTPS = R"(    { direction = "ingress", protocol = "tcp", from_port = 443, to_port = 443,
      source_type = "cidr", source = "0.0.0.0/0" },)";
constexpr const char* kEgress = R"(    { direction = "egress", protocol = "all", from_port = 0, to_port = 65535,
      source_type = "cidr", source = "0.0.0.0/0" },)";

class RulesE2ETest : public VelmoraTest {};

TEST_F(RulesE2ETest, SetUpdateImportAndAPlatformRewrite) {
  Configure(ConfigNetworkRules(std::string(kSSH) + "\n" + kEgress));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto created = State("velmora_network_security_group_rules.web");
  const std::string group = created["security_group_id"];
  EXPECT_EQ(created["id"], group);
  EXPECT_EQ(created["rules"].size(), 2u);

  Configure(ConfigNetworkRules(std::string(kSSH) + "\n" + kHTTPS + "\n" + kEgress));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_network_security_group_rules.web")["rules"].size(), 3u);

  ASSERT_TRUE(StateRemove("velmora_network_security_group_rules.web")) << LastOutput();
  ASSERT_TRUE(Import("velmora_network_security_group_rules.web", group)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  // The platform writes a block with host bits as its network: the apply is
  // consistent, and the next plan takes the platform's form for the
  // configured one.
  Configure(ConfigNetworkRules(R"(    { direction = "ingress", protocol = "tcp", from_port = 22, to_port = 22,
      source_type = "cidr", source = "10.1.2.3/8" },)"));
  ASSERT_TRUE(Apply()) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto object = fake().Object(fmt::format("/v1/projects/{}/network/security-groups/{}", kProject, group));
  ASSERT_TRUE(object);
  EXPECT_FALSE(object->has_value());
}

// Rules the platform writes in a form of its own: every port of an `all`
// and of an `icmp` rule without ports, the network of a block with host
// bits set. Each is the configured rule: no plan after the create, a
// refresh or an import finds a change, while a rule changed on the platform
// is still shown.
TEST_F(RulesE2ETest, PlatformFormsOfARuleImportAndPlanNothing) {
  Configure(ConfigNetworkRules(R"(    { direction = "egress", protocol = "all", source_type = "cidr", source = "0.0.0.0/0" },
    { direction = "ingress", protocol = "icmp", source_type = "cidr", source = "10.0.0.0/8" },
    { direction = "ingress", protocol = "tcp", from_port = 22, to_port = 22,
      source_type = "cidr", source = "10.1.2.3/8" },)"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string group = State("velmora_network_security_group_rules.web")["security_group_id"];
  const std::string path = fmt::format("/v1/projects/{}/network/security-groups/{}", kProject, group);
  auto stored = fake().Object(path);
  ASSERT_TRUE(stored && stored->has_value());
  nlohmann::json held = **stored;
  ASSERT_EQ(held["ingressRules"].size(), 2u);
  ASSERT_EQ(held["egressRules"][0]["toPort"], 65535);
  std::size_t tcp = 0;
  for (std::size_t i = 0; i < held["ingressRules"].size(); ++i) {
    nlohmann::json& rule = held["ingressRules"][i];
    if (rule["protocol"] == "icmp") {
      rule["fromPort"] = 0;
      rule["toPort"] = 65535;
    } else {
      tcp = i;
      ASSERT_EQ(rule["source"]["value"], "10.0.0.0/8");
    }
  }
  ASSERT_TRUE(fake().PutObject(path, held));

  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(ws().Expect({"apply", "-input=false", "-no-color", "-auto-approve", "-refresh-only"}, 0))
      << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(StateRemove("velmora_network_security_group_rules.web")) << LastOutput();
  ASSERT_TRUE(Import("velmora_network_security_group_rules.web", group)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  held["ingressRules"][tcp]["toPort"] = 23;
  ASSERT_TRUE(fake().PutObject(path, held));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
