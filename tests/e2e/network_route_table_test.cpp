// velmora_network_route_table, _route_table_routes and
// _route_table_association under the real CLI against the fake platform.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

// A VPC with a subnet and a custom table; `name` is the table's name,
// `routes` the route set's elements, `association` whether the subnet is
// bound to the table.
std::string ConfigNetworkRouteTable(std::string_view name, std::string_view routes, bool association = true) {
  std::string hcl = fmt::format(R"(resource "velmora_vpc" "core" {{
  name       = "core"
  cidr_block = "10.40.0.0/16"
}}

resource "velmora_subnet" "app" {{
  name   = "app"
  vpc_id = velmora_vpc.core.id
}}

resource "velmora_network_route_table" "edge" {{
  vpc_id = velmora_vpc.core.id
  name   = "{}"
}}

resource "velmora_network_route_table_routes" "edge" {{
  route_table_id = velmora_network_route_table.edge.id
  routes = [
{}
  ]
}}
)",
                                name, routes);
  if (association) {
    hcl += R"(
resource "velmora_network_route_table_association" "app" {
  route_table_id = velmora_network_route_table.edge.id
  subnet_id      = velmora_subnet.app.id
}
)";
  }
  return hcl;
}

constexpr const char* kDefault = R"(    { destination_cidr = "0.0.0.0/0", target_type = "internetGateway" },)";

std::string NicRoute(int i) {
  return fmt::format(R"(    {{ destination_cidr = "192.168.{}.0/24", target_type = "networkInterface", target_id = "nic-hop{}" }},)",
                     i, i);
}

class RouteTableE2E : public VelmoraTest {
 protected:
  std::string TablePath(const std::string& id) const {
    return fmt::format("/v1/projects/{}/network/route-tables/{}", kProject, id);
  }
  std::string NicPath(int i) const {
    return fmt::format("/v1/projects/{}/network/network-interfaces/nic-hop{}", kProject, i);
  }
  int Count(std::string_view method, std::string_view suffix) {
    auto requests = fake().Requests();
    EXPECT_TRUE(requests) << requests.error().Text();
    int n = 0;
    for (const auto& r : requests.value_or(std::vector<nlohmann::json>{})) {
      n += r.value("method", "") == method && r.value("path", "").ends_with(suffix) ? 1 : 0;
    }
    return n;
  }
  // How the fake pages route lists.
  void Pages(const nlohmann::json& knobs) {
    auto set = fake().Control("PUT", "network/route-pages", knobs);
    ASSERT_TRUE(set) << set.error().Text();
    ASSERT_EQ(set->status, 200) << set->body;
  }
  void SeedHops(int n) {
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(fake().PutObject(NicPath(i), {{"id", "nic-hop" + std::to_string(i)}, {"state", "in-use"}}));
    }
  }
};

TEST_F(RouteTableE2E, TheChainInPlacePagesBlackholeImportAndDestroy) {
  SeedHops(5);
  Configure(ConfigNetworkRouteTable("edge", kDefault));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  auto table = State("velmora_network_route_table.edge");
  const std::string id = table["id"];
  EXPECT_EQ(table["main"], false);
  EXPECT_EQ(State("velmora_network_route_table_routes.edge")["id"], id);
  const std::string subnet = State("velmora_subnet.app")["id"];
  EXPECT_EQ(State("velmora_network_route_table_association.app")["id"], id + "/" + subnet);

  // The name changes in place; routes over several pages are read whole.
  Pages({{"pageSize", 2}});
  std::string many = kDefault;
  for (int i = 0; i < 5; ++i) many += "\n" + NicRoute(i);
  Configure(ConfigNetworkRouteTable("edge-two", many));
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_network_route_table.edge")["id"], id);
  EXPECT_EQ(State("velmora_network_route_table.edge")["name"], "edge-two");
  EXPECT_EQ(Count("PATCH", "/route-tables/" + id), 1);
  auto routes = State("velmora_network_route_table_routes.edge")["routes"];
  ASSERT_EQ(routes.size(), 6u);
  for (const auto& r : routes) EXPECT_EQ(r["state"], "active") << r;
  EXPECT_GT(Count("GET", "/route-tables/" + id + "/routes"), 2);

  // A hop that goes away turns its route "blackhole": nothing to plan.
  ASSERT_TRUE(fake().RemoveObject(NicPath(3)));
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  Pages({{"pageSize", 0}});

  // The route set imports by its table; the associations have no import.
  ASSERT_TRUE(StateRemove("velmora_network_route_table_routes.edge")) << LastOutput();
  ASSERT_TRUE(Import("velmora_network_route_table_routes.edge", id)) << LastOutput();
  ASSERT_TRUE(Plan(kPlanNoChanges)) << LastOutput();
  ASSERT_TRUE(ws().Expect({"import", "-input=false", "-no-color", "velmora_network_route_table_association.app",
                           id + "/" + subnet},
                          1))
      << LastOutput();
  EXPECT_NE(LastOutput().find("Resource Import Not Implemented"), std::string::npos) << LastOutput();

  // A destination the platform writes in its own form and an empty target it
  // drops pass the apply; the next plan shows the platform's form.
  Configure(ConfigNetworkRouteTable("edge-two", R"(    { destination_cidr = "172.16.1.9/16", target_type = "internetGateway", target_id = "" },)"));
  ASSERT_TRUE(Apply()) << LastOutput();
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  Configure(ConfigNetworkRouteTable("edge-two", kDefault));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();

  ASSERT_TRUE(Destroy()) << LastOutput();
  auto gone = fake().Object(TablePath(id));
  ASSERT_TRUE(gone) << gone.error().Text();
  EXPECT_FALSE(gone->has_value());
}

TEST_F(RouteTableE2E, WhatThePlatformNoLongerHoldsIsPlannedAgain) {
  Configure(ConfigNetworkRouteTable("edge", kDefault));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string id = State("velmora_network_route_table.edge")["id"];

  // The subnet bound elsewhere out of band: the association is planned anew.
  auto table = fake().Object(TablePath(id));
  ASSERT_TRUE(table && table->has_value());
  nlohmann::json unbound = **table;
  unbound.erase("subnetIds");
  ASSERT_TRUE(fake().PutObject(TablePath(id), unbound));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_NE(LastOutput().find("velmora_network_route_table_association.app will be created"), std::string::npos)
      << LastOutput();
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();

  // The table gone: it, its routes and its association are planned anew.
  ASSERT_TRUE(fake().RemoveObject(TablePath(id)));
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  for (const char* address : {"velmora_network_route_table.edge", "velmora_network_route_table_routes.edge",
                              "velmora_network_route_table_association.app"}) {
    EXPECT_NE(LastOutput().find(std::string(address) + " will be created"), std::string::npos) << LastOutput();
  }
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  ASSERT_TRUE(Destroy()) << LastOutput();
}

TEST_F(RouteTableE2E, ValidatorsRefuseBadRoutes) {
  for (const char* bad : {R"(    { destination_cidr = "10.0.0.0", target_type = "internetGateway" },)",
                          R"(    { destination_cidr = "0.0.0.0/0", target_type = "transitGateway" },)"}) {
    Configure(ConfigNetworkRouteTable("edge", bad, false));
    ASSERT_TRUE(Plan(1)) << LastOutput();
    EXPECT_NE(LastOutput().find("routes"), std::string::npos) << LastOutput();
  }
}

}  // namespace
}  // namespace e2e
