// velmora_network_route_table, _route_table_routes and
// _route_table_association against the fake platform over loopback HTTP.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generated/resource_network_route_table.h"
#include "codegen/generated/resource_network_route_table_association.h"
#include "codegen/generated/resource_network_route_table_association_resource.h"
#include "codegen/generated/resource_network_route_table_resource.h"
#include "codegen/generated/resource_network_route_table_routes_resource.h"
#include "codegen/generated/resource_subnet_resource.h"
#include "codegen/generated/resource_vpc.h"
#include "codegen/generated/resource_vpc_resource.h"
#include "internal/resources/network/route_table_routes.h"
#include "internal/resources/network/subnet.h"
#include "internal/resources/network/test_support.h"

namespace network {
namespace {

using routeTableModel = resource_network_route_table::NetworkRouteTableModel;
using routeTableAssociationModel = resource_network_route_table_association::NetworkRouteTableAssociationModel;

namespace types = tf::types;
using testing::Json;
using types::StringValue;

// Gives each test a fake platform holding one VPC and an empty request log. The helpers make
// tables and subnets through the real resources, so these have the ids and fields the platform
// would give them.
class RouteTablesOverHTTP : public testing::NetworkOverHTTP {
 protected:
  void SetUp() override {
    // The base setup has to come first, since making the VPC already needs the fake platform and
    // its client.
    NetworkOverHTTP::SetUp();
    vpc_id_ = MadeVPC("core", "10.8.0.0/16");
    // Drops the requests that made the VPC, so the tests count only their own.
    fake_.ClearRequests();
  }
  // The object's full path in the fake, for reading, replacing or failing it directly, past the
  // resource under test.
  std::string TablePath(const std::string& id) const { return "/v1/projects/p-one/network/route-tables/" + id; }
  // An empty `name` leaves the plan's name as NewPlan made it, which is how a test asks for a
  // table named by the platform.
  routeTableModel NewTable(const Subject& s, const std::string& name) {
    routeTableModel m = s.NewPlan<routeTableModel>();
    m.VpcId = StringValue::Known(vpc_id_);
    if (!name.empty()) m.Name = StringValue::Known(name);
    return Stored<routeTableModel>(s.Create(m));
  }
  std::string NewSubnet(const std::string& name) {
    Subject s = Make(resource_subnet::NewResourceForTest(client_, clock_));
    SubnetModel m = s.NewPlan<SubnetModel>();
    m.Name = StringValue::Known(name);
    m.VpcId = StringValue::Known(vpc_id_);
    m.Type = StringValue::Known("private");
    return Stored<SubnetModel>(s.Create(m)).Id.ValueString();
  }
  // `state` is unknown, as in a real plan, because the platform decides it. The target is a
  // StringValue so that a test can pass a known empty string as well as an id.
  types::AnyValue Route(std::string destination, std::string type, StringValue target) {
    return resource_network_route_table_routes::NewRoutesValueMust(
        resource_network_route_table_routes::RoutesValue::AttributeTypes(),
                                    {{"destination_cidr", StringValue::Known(destination)},
                                     {"target_type", StringValue::Known(type)},
                                     {"target_id", target},
                                     {"state", StringValue::Unknown()}});
  }
  // Id and ProjectId start unknown, so a create has to fill them for its state to be wholly known.
  routeTableRoutesModel RoutesPlan(const std::string& table, std::vector<types::AnyValue> routes) {
    routeTableRoutesModel m;
    m.Id = StringValue::Unknown();
    m.ProjectId = StringValue::Unknown();
    m.RouteTableId = StringValue::Known(table);
    m.Routes = types::SetValue::Must(resource_network_route_table_routes::RoutesType(), std::move(routes));
    return m;
  }
  // How the fake pages route lists.
  void Pages(const Json& knobs) {
    // The settings go to a control path of the fake through a plain HTTP client, apart from the
    // client under test. A failed assertion here ends only this helper, and the calling test
    // carries on.
    base::http::Client http({});
    base::http::Request req;
    req.method = "PUT";
    req.url = fake_.BaseURL() + "/__fake/network/route-pages";
    req.body = base::http::BytesBody(knobs.dump());
    auto got = http.Do(req);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->status_code, 200) << got->body;
  }
  std::string vpc_id_;
};

TEST_F(RouteTablesOverHTTP, CreateStoresTheFirstAnswerAndOnlyTheNameChanges) {
  Subject s = Make(resource_network_route_table::NewResourceForTest(client_, clock_));
  // This table is carried through the rename and the main table check below.
  routeTableModel unnamed = NewTable(s, "");
  EXPECT_EQ(unnamed.Name, unnamed.Id);  // the platform's name
  EXPECT_EQ(unnamed.Main, types::BoolValue::Known(false));
  EXPECT_EQ(unnamed.ProjectId, StringValue::Known("p-one"));
  auto posts = Sent("POST", "/route-tables");
  ASSERT_EQ(posts.size(), 1u);
  // An unset name is left out of the body altogether; an empty string would be a name of its own.
  EXPECT_EQ(*posts[0].JsonBody(), Json({{"vpcId", vpc_id_}}));
  EXPECT_TRUE(Sent("GET", "/route-tables/" + unnamed.Id.ValueString()).empty());  // no wait

  // Only the name differs between prior state and plan, so the patch compared below must hold that
  // one key and not repeat the VPC.
  routeTableModel renamed = unnamed;
  renamed.Name = StringValue::Known("edge");
  auto updated = s.Update(unnamed, renamed);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  auto patches = Sent("PATCH", "/route-tables/" + unnamed.Id.ValueString());
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(*patches[0].JsonBody(), Json({{"name", "edge"}}));

  // The VPC's main table reads as main.
  Json main = *fake_.Get(TablePath(unnamed.Id.ValueString()));
  // The main table is a copy of the custom one with its flag and id changed, stored under the new
  // id's path so that a read by that id finds it.
  main["main"] = true;
  main["id"] = "rtb-main";
  fake_.Put(TablePath("rtb-main"), main);
  // The held model still says Main is false, so the true checked below can only come from the
  // answer.
  routeTableModel held = unnamed;
  held.Id = StringValue::Known("rtb-main");
  routeTableModel read;
  auto got = s.Read(held);
  ASSERT_FALSE(got.state.Get(read).HasError());
  EXPECT_EQ(read.Main, types::BoolValue::Known(true));

  // A name taken in the VPC is the platform's refusal.
  routeTableModel again = s.NewPlan<routeTableModel>();
  // "edge" is taken only because of the rename above, so this step has to follow it.
  again.VpcId = StringValue::Known(vpc_id_);
  again.Name = StringValue::Known("edge");
  auto refused = s.Create(again);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Create route table");
  EXPECT_TRUE(refused.diagnostics[0].detail.starts_with("http 409: ")) << refused.diagnostics[0].detail;
  // A refused create leaves no state behind, so nothing is recorded for a table that was not made.
  EXPECT_TRUE(refused.state.IsNull());
}

TEST_F(RouteTablesOverHTTP, RoutesKeepThePlanAndReadWalksEveryPage) {
  Subject table = Make(resource_network_route_table::NewResourceForTest(client_, clock_));
  const std::string id = NewTable(table, "edge").Id.ValueString();
  // Only "nic-hop" exists in the fake. The route to "nic-gone" has no interface behind it and is
  // therefore answered as a blackhole.
  fake_.Put("/v1/projects/p-one/network/network-interfaces/nic-hop", {{"id", "nic-hop"}});
  Subject s = Make(resource_network_route_table_routes::NewResourceForTest(client_, clock_));
  // The platform writes the first destination as its network and drops the
  // empty target of the second.
  routeTableRoutesModel plan =
      RoutesPlan(id, {Route("172.16.1.9/16", "networkInterface", StringValue::Known("nic-hop")),
                      Route("0.0.0.0/0", "internetGateway", StringValue::Known("")),
                      Route("192.168.0.0/24", "networkInterface", StringValue::Known("nic-gone"))});
  auto created = s.Create(plan);
  routeTableRoutesModel got = Stored<routeTableRoutesModel>(created);
  EXPECT_EQ(got.Id, StringValue::Known(id));
  EXPECT_TRUE(created.state.Raw().IsWhollyKnown());
  // The routes are a set without a dependable order, so their states are looked up by destination
  // and not by position.
  std::map<std::string, StringValue> states;
  for (const auto& e : got.Routes.Elements()) {
    const auto& route = *e.As<resource_network_route_table_routes::RoutesValue>();
    states[route.DestinationCidr.ValueString()] = route.State;
    // The target planned as "" stays a known value although the platform drops it, because a
    // create has to store what was planned.
    EXPECT_TRUE(types::Known(route.TargetId)) << e.String();
  }
  EXPECT_EQ(states.at("172.16.1.9/16"), StringValue());  // no answered route of that form
  EXPECT_EQ(states.at("0.0.0.0/0"), StringValue::Known("active"));
  EXPECT_EQ(states.at("192.168.0.0/24"), StringValue::Known("blackhole"));
  // One request carries the whole list, since a create replaces the table's routes together.
  auto puts = Sent("PUT", "/routes");
  ASSERT_EQ(puts.size(), 1u);
  const Json sent = *puts[0].JsonBody();
  EXPECT_EQ(sent["items"].size(), 3u);
  // The route's state belongs to the platform and must not be sent back to it.
  for (const Json& r : sent["items"]) EXPECT_FALSE(r.contains("state")) << r;

  // Read takes the platform's list, over as many pages as it has.
  Pages({{"pageSize", 1}});
  // Makes the count below cover this read alone: three routes at one per page take three requests.
  fake_.ClearRequests();
  auto read = s.Read(got);
  ASSERT_FALSE(read.diagnostics.HasError()) << read.diagnostics[0].detail;
  routeTableRoutesModel refreshed;
  ASSERT_FALSE(read.state.Get(refreshed).HasError());
  EXPECT_EQ(refreshed.Routes.Elements().size(), 3u);
  EXPECT_EQ(Sent("GET", "/routes").size(), 3u);
  bool platform_form = false;
  for (const auto& e : refreshed.Routes.Elements()) {
    const auto& route = *e.As<resource_network_route_table_routes::RoutesValue>();
    platform_form = platform_form || route.DestinationCidr.ValueString() == "172.16.0.0/16";
    if (route.TargetType.ValueString() == "internetGateway") {
      EXPECT_TRUE(route.TargetId.IsNull());
    }
  }
  EXPECT_TRUE(platform_form);

  // A token served twice fails the read; a 404 on a later page is gone.
  Pages({{"repeatToken", true}});
  // The repeated token would send the walk round the same page for ever, so the read has to stop
  // with an error and not return a partial list.
  auto looped = s.Read(got);
  ASSERT_TRUE(looped.diagnostics.HasError());
  EXPECT_EQ(looped.diagnostics[0].summary, "Read routes");
  EXPECT_EQ(looped.diagnostics[0].detail,
            "the server returned page token \"r-again\" twice; stopping rather than looping");
  // The repeat is switched off in the same call, so that the 404 on a later page is what ends this
  // read.
  Pages({{"repeatToken", false}, {"goneOnLaterPages", true}});
  auto gone = s.Read(got);
  EXPECT_FALSE(gone.diagnostics.HasError());
  EXPECT_TRUE(gone.state.IsNull());

  // Delete empties the list; a missing table is done.
  ASSERT_FALSE(s.Delete(got).diagnostics.HasError());
  // Deleting sends an empty list and leaves the table in place, as the table is a resource of its
  // own. The last request is taken because it is the delete's.
  EXPECT_EQ(*Sent("PUT", "/routes").back().JsonBody(), Json({{"items", Json::array()}}));
  EXPECT_TRUE(fake_.Get(TablePath(id))->at("routes").empty());
  // The same missing table gives opposite results: a delete has nothing left to do and succeeds,
  // while the create below must fail.
  got.RouteTableId = StringValue::Known("rtb-missing");
  EXPECT_FALSE(s.Delete(got).diagnostics.HasError());
  auto missing = s.Create(RoutesPlan("rtb-missing", {}));
  ASSERT_TRUE(missing.diagnostics.HasError());
  EXPECT_EQ(missing.diagnostics[0].summary, "Replace routes");
  EXPECT_TRUE(missing.diagnostics[0].detail.starts_with("http 404: ")) << missing.diagnostics[0].detail;
}

TEST_F(RouteTablesOverHTTP, AnAssociationLivesWhileTheTableListsItsSubnet) {
  Subject table = Make(resource_network_route_table::NewResourceForTest(client_, clock_));
  // Two tables are needed so that the subnet can move from one to the other.
  const std::string first = NewTable(table, "edge").Id.ValueString();
  const std::string second = NewTable(table, "other").Id.ValueString();
  const std::string subnet = NewSubnet("app");
  Subject s = Make(resource_network_route_table_association::NewResourceForTest(client_, clock_));
  routeTableAssociationModel plan = s.NewPlan<routeTableAssociationModel>();
  plan.RouteTableId = StringValue::Known(first);
  plan.SubnetId = StringValue::Known(subnet);
  routeTableAssociationModel bound = Stored<routeTableAssociationModel>(s.Create(plan));
  EXPECT_EQ(bound.Id, StringValue::Known(first + "/" + subnet));
  EXPECT_FALSE(s.Read(bound).state.IsNull());

  // The subnet moved to another table (a replacement created first): the
  // old association reads as gone and its disassociate (409) is done.
  routeTableAssociationModel moved_plan = plan;
  moved_plan.RouteTableId = StringValue::Known(second);
  // This create takes the subnet over without a disassociate before it, the order of a replacement
  // that creates first. `bound` still names the first table, which no longer lists the subnet.
  routeTableAssociationModel moved = Stored<routeTableAssociationModel>(s.Create(moved_plan));
  EXPECT_TRUE(s.Read(bound).state.IsNull());
  fake_.ClearRequests();
  EXPECT_FALSE(s.Delete(bound).diagnostics.HasError());
  // The request is still sent although the read found the association gone; it is the 409 answer
  // that is accepted as done.
  ASSERT_EQ(Sent("POST", "/actions/disassociate").size(), 1u);
  // Deleting the stale association must not undo the new one.
  EXPECT_FALSE(s.Read(moved).state.IsNull());

  // A table without subnetIds, or gone, drops it; other refusals are errors.
  EXPECT_FALSE(s.Delete(moved).diagnostics.HasError());
  // Removing the last subnet makes the fake drop the field entirely, so the next read meets an
  // absent list and not an empty one.
  EXPECT_FALSE(fake_.Get(TablePath(second))->contains("subnetIds"));
  EXPECT_TRUE(s.Read(moved).state.IsNull());
  routeTableAssociationModel nowhere = moved;
  // Here the table itself is missing, so the read and the delete each get a 404 in place of a
  // table without the subnet.
  nowhere.RouteTableId = StringValue::Known("rtb-missing");
  EXPECT_TRUE(s.Read(nowhere).state.IsNull());
  EXPECT_FALSE(s.Delete(nowhere).diagnostics.HasError());
  // The fault is limited to this table's disassociate action. A 400 is not among the statuses that
  // count as done, so it has to come back as an error even though the subnet is already unbound.
  fake_.FailNext(1, 400, "", "/v1/projects/p-one/network/route-tables/" + second + "/actions/disassociate");
  auto refused = s.Delete(moved);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Disassociate route table");
  routeTableAssociationModel foreign = plan;
  // The first table exists, so the 404 is about the subnet. A create reports it as an error, where
  // a delete would accept the same status.
  foreign.SubnetId = StringValue::Known("subnet-elsewhere");
  auto not_found = s.Create(foreign);
  ASSERT_TRUE(not_found.diagnostics.HasError());
  EXPECT_EQ(not_found.diagnostics[0].summary, "Associate route table");
  EXPECT_TRUE(not_found.diagnostics[0].detail.starts_with("http 404: ")) << not_found.diagnostics[0].detail;
}

}  // namespace
}  // namespace network
