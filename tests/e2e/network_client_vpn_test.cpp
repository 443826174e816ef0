// The client VPN chain under the real CLI against the fake platform: VPC,
// subnet, endpoint, target network, authorization rule and route, created
// in order and destroyed in reverse.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// The VPC and the two subnets an endpoint places its interfaces in.
constexpr std::string_view kClientVpnNetwork = R"(resource "velmora_vpc" "core" {
  name = "core"
}

resource "velmora_subnet" "a" {
  name   = "sub-a"
  vpc_id = velmora_vpc.core.id
}

resource "velmora_subnet" "b" {
  name   = "sub-b"
  vpc_id = velmora_vpc.core.id
}
)";

// `rule` and `route` are the bodies of the two children.
std::string Chain(std::string_view rule, std::string_view route) {
  return fmt::format(R"({}
resource "velmora_client_vpn_endpoint" "vpn" {{
  vpc_id             = velmora_vpc.core.id
  client_cidr_block  = "172.20.0.0/22"
  subnet_ids         = [velmora_subnet.b.id, velmora_subnet.a.id]
  security_group_ids = []
}}

resource "velmora_client_vpn_target_network" "a" {{
  client_vpn_endpoint_id = velmora_client_vpn_endpoint.vpn.id
  subnet_id              = velmora_subnet.a.id
}}

resource "velmora_client_vpn_authorization_rule" "ops" {{
  client_vpn_endpoint_id = velmora_client_vpn_endpoint.vpn.id
{}
}}

resource "velmora_client_vpn_route" "onprem" {{
  client_vpn_endpoint_id = velmora_client_vpn_endpoint.vpn.id
{}
  depends_on             = [velmora_client_vpn_target_network.a]
}}
)",
                     kClientVpnNetwork, rule, route);
}

constexpr std::string_view kRule = R"(  target_cidr = "10.0.0.0/16"
  description = "")";
constexpr std::string_view kRoute = R"(  destination_cidr = "192.168.0.0/16"
  target_subnet_id = velmora_subnet.a.id)";

class ClientVpnE2E : public VelmoraTest {
 protected:
  std::string EndpointPath(const std::string& id) const {
    return fmt::format("/v1/projects/{}/network/client-vpn-endpoints/{}", kProject, id);
  }
};

TEST_F(ClientVpnE2E, TheChainCreatesReplacesImportsAndIsDestroyedInReverse) {
  Configure(Chain(kRule, kRoute));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto endpoint = State("velmora_client_vpn_endpoint.vpn");
  const std::string endpoint_id = endpoint["id"];
  EXPECT_EQ(endpoint["client_vpn_endpoint_id"], endpoint_id);
  EXPECT_EQ(endpoint["subnet_ids"][0], State("velmora_subnet.b")["id"]) << "the configured order stays";
  EXPECT_EQ(endpoint["security_group_ids"], nlohmann::json::array());
  EXPECT_EQ(endpoint["nic_ids"].size(), 2u);
  auto rule = State("velmora_client_vpn_authorization_rule.ops");
  EXPECT_EQ(rule["description"], "") << "a configured empty text survives the answer without one";
  EXPECT_EQ(rule["principal_type"], "all");
  EXPECT_TRUE(rule["principal_id"].is_null());
  const std::string rule_id = rule["id"];

  // The platform cannot narrow a rule in place: a new target replaces it.
  Configure(Chain(R"(  target_cidr = "10.0.1.0/24"
  description = "")", kRoute));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_client_vpn_authorization_rule.ops must be replaced"), std::string::npos)
      << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto narrowed = State("velmora_client_vpn_authorization_rule.ops");
  EXPECT_NE(narrowed["id"], rule_id);
  EXPECT_EQ(narrowed["target_cidr"], "10.0.1.0/24");
  auto old_rule = fake().Object(EndpointPath(endpoint_id) + "/authorization-rules/" + rule_id);
  ASSERT_TRUE(old_rule);
  EXPECT_FALSE(old_rule->has_value()) << "the wider rule is revoked";

  // The children and the association import and plan nothing.
  const std::string route_id = State("velmora_client_vpn_route.onprem")["id"];
  const std::string association_id = State("velmora_client_vpn_target_network.a")["id"];
  ASSERT_TRUE(StateRemove("velmora_client_vpn_route.onprem")) << LastOutput();
  ASSERT_TRUE(StateRemove("velmora_client_vpn_target_network.a")) << LastOutput();
  ASSERT_TRUE(Import("velmora_client_vpn_route.onprem", endpoint_id + "/" + route_id)) << LastOutput();
  ASSERT_TRUE(Import("velmora_client_vpn_target_network.a",
                     fmt::format("{}/{}/{}", kProject, endpoint_id, association_id)))
      << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  EXPECT_EQ(State("velmora_client_vpn_target_network.a")["state"], "associated");

  // A route the platform no longer has is planned again.
  ASSERT_TRUE(fake().RemoveObject(EndpointPath(endpoint_id) + "/routes/" + route_id));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_client_vpn_route.onprem will be created"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();

  // The endpoint refuses a delete while a subnet is associated, so the
  // destroy only succeeds in the reverse order of the chain.
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(EndpointPath(endpoint_id));
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->has_value());
  auto requests = fake().Requests();
  ASSERT_TRUE(requests);
  int disassociated = -1, endpoint_deleted = -1, at = 0;
  for (const auto& r : *requests) {
    const std::string line = RequestLine(r);
    if (line == "DELETE " + EndpointPath(endpoint_id) + "/target-networks/" + association_id) disassociated = at;
    if (line == "DELETE " + EndpointPath(endpoint_id)) endpoint_deleted = at;
    ++at;
  }
  ASSERT_GE(disassociated, 0);
  EXPECT_GT(endpoint_deleted, disassociated);
}

// An import reads the endpoint's subnets in the platform's (sorted) order:
// the same subnets configured in another order are the same endpoint.
TEST_F(ClientVpnE2E, AnImportedEndpointWithItsSubnetsInAnotherOrderIsKept) {
  const auto config = [](std::string_view subnets) {
    return fmt::format(R"({}
resource "velmora_client_vpn_endpoint" "vpn" {{
  vpc_id            = velmora_vpc.core.id
  client_cidr_block = "172.20.0.0/22"
  subnet_ids        = {}
}}
)",
                       kClientVpnNetwork, subnets);
  };
  Configure(config("[velmora_subnet.b.id, velmora_subnet.a.id]"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State("velmora_client_vpn_endpoint.vpn")["id"];
  // The subnets named against their sorted order (their ids are random).
  std::string first = State("velmora_subnet.a")["id"];
  std::string second = State("velmora_subnet.b")["id"];
  if (second < first) std::swap(first, second);
  Configure(config(fmt::format(R"(["{}", "{}"])", second, first)));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  ASSERT_TRUE(StateRemove("velmora_client_vpn_endpoint.vpn")) << LastOutput();
  ASSERT_TRUE(Import("velmora_client_vpn_endpoint.vpn", id)) << LastOutput();
  EXPECT_EQ(State("velmora_client_vpn_endpoint.vpn")["subnet_ids"], nlohmann::json::array({first, second}));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_TRUE(Calls("POST", fmt::format("/v1/projects/{}/network/client-vpn-endpoints", kProject)).empty());
  EXPECT_EQ(State("velmora_client_vpn_endpoint.vpn")["id"], id);

  // One subnet less is another endpoint.
  Configure(config(fmt::format(R"(["{}"])", second)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_client_vpn_endpoint.vpn must be replaced"), std::string::npos)
      << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

// The identifier aliases repeat the object's identifier and nothing sends
// them: a configuration naming the identifier (as one written for an import
// does) plans nothing, and any other value is refused at the attribute
// before anything is sent, also one chosen for an object not yet made.
TEST_F(ClientVpnE2E, AnIdentifierAliasOnlyRepeatsTheIdentifier) {
  const auto config = [](std::string_view endpoint_alias, std::string_view rule_alias) {
    return fmt::format(R"(resource "velmora_vpc" "core" {{
  name = "core"
}}

resource "velmora_client_vpn_endpoint" "vpn" {{
  vpc_id                 = velmora_vpc.core.id
  client_cidr_block      = "172.20.0.0/22"
  client_vpn_endpoint_id = {}
}}

resource "velmora_client_vpn_authorization_rule" "ops" {{
  client_vpn_endpoint_id = velmora_client_vpn_endpoint.vpn.id
  target_cidr            = "10.0.0.0/16"
  authorization_rule_id  = {}
}}
)",
                       endpoint_alias, rule_alias);
  };
  Configure(config(R"("cvpn-mine")", "null"));
  ASSERT_TRUE(Plan(1)) << LastOutput();
  EXPECT_NE(LastOutput().find("Identifier set by the platform"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("client_vpn_endpoint_id"), std::string::npos) << LastOutput();

  Configure(config("null", "null"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string endpoint_id = State("velmora_client_vpn_endpoint.vpn")["id"];
  const std::string rule_id = State("velmora_client_vpn_authorization_rule.ops")["id"];
  Configure(config(fmt::format(R"("{}")", endpoint_id), fmt::format(R"("{}")", rule_id)));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();

  Configure(config(fmt::format(R"("{}")", endpoint_id), R"("cvpnau-other")"));
  ASSERT_TRUE(Plan(1)) << LastOutput();
  EXPECT_NE(LastOutput().find("Identifier alias names another object"), std::string::npos) << LastOutput();
  EXPECT_NE(LastOutput().find("Set authorization_rule_id to " + rule_id), std::string::npos) << LastOutput();
  // A destroy plans the configuration first, so it takes a sound one.
  Configure(config("null", "null"));
  ASSERT_TRUE(Destroy()) << LastOutput();
}

// The platform holds no groups both for a list left out and for an empty
// one: an import (which reads none as null) under `security_group_ids = []`
// plans only that list, in place, and the apply sends nothing; leaving the
// list out again replaces nothing either.
TEST_F(ClientVpnE2E, AnEmptyGroupListAndNoneAreTheSameEndpoint) {
  const auto config = [](std::string_view groups) {
    return fmt::format(R"(resource "velmora_vpc" "core" {{
  name = "core"
}}

resource "velmora_client_vpn_endpoint" "vpn" {{
  vpc_id            = velmora_vpc.core.id
  client_cidr_block = "172.20.0.0/22"
{}
}}
)",
                       groups);
  };
  Configure(config("  security_group_ids = []"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State("velmora_client_vpn_endpoint.vpn")["id"];
  ASSERT_TRUE(StateRemove("velmora_client_vpn_endpoint.vpn")) << LastOutput();
  ASSERT_TRUE(Import("velmora_client_vpn_endpoint.vpn", id)) << LastOutput();
  EXPECT_TRUE(State("velmora_client_vpn_endpoint.vpn")["security_group_ids"].is_null());
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_client_vpn_endpoint.vpn will be updated in-place"), std::string::npos)
      << LastOutput();
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_TRUE(Calls("POST", "/v1/").empty());
  EXPECT_TRUE(Calls("DELETE", "/v1/").empty());
  auto endpoint = State("velmora_client_vpn_endpoint.vpn");
  EXPECT_EQ(endpoint["id"], id);
  EXPECT_EQ(endpoint["security_group_ids"], nlohmann::json::array());
  EXPECT_EQ(endpoint["client_vpn_endpoint_id"], id);

  Configure(config(""));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_EQ(LastOutput().find("must be replaced"), std::string::npos) << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_TRUE(State("velmora_client_vpn_endpoint.vpn")["security_group_ids"].is_null());
  EXPECT_EQ(State("velmora_client_vpn_endpoint.vpn")["id"], id);
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(ClientVpnE2E, AnEndpointWithoutListsImportsAndPlansNothing) {
  Configure(R"(resource "velmora_vpc" "core" {
  name = "core"
}

resource "velmora_client_vpn_endpoint" "vpn" {
  vpc_id            = velmora_vpc.core.id
  client_cidr_block = "172.20.0.0/22"
}
)");
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto endpoint = State("velmora_client_vpn_endpoint.vpn");
  EXPECT_TRUE(endpoint["subnet_ids"].is_null());
  EXPECT_EQ(endpoint["nic_ids"], nlohmann::json::array());
  const std::string id = endpoint["id"];
  ASSERT_TRUE(StateRemove("velmora_client_vpn_endpoint.vpn")) << LastOutput();
  ASSERT_TRUE(Import("velmora_client_vpn_endpoint.vpn", id)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(fake().RemoveObject(EndpointPath(id)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_client_vpn_endpoint.vpn will be created"), std::string::npos)
      << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

}  // namespace
}  // namespace e2e
