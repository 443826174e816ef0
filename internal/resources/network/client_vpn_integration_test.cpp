// The client VPN endpoint, its target networks, authorization rules and
// routes against the fake platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/resources/common/test_values.h"
#include "internal/resources/network/client_vpn_children.h"
#include "internal/resources/network/client_vpn_endpoint.h"
#include "internal/resources/network/client_vpn_target_network.h"
#include "internal/resources/network/test_support.h"

namespace network {
namespace {

using common::testing::Strings;
using testing::Json;
using tf::types::ListValue;
using tf::types::StringValue;

class ClientVpnOverHTTP : public testing::NetworkWithSubnet {
 protected:
  ClientVpnEndpointModel NewEndpoint(const Subject& s) {
    ClientVpnEndpointModel m = s.NewPlan<ClientVpnEndpointModel>();
    m.VpcId = StringValue::Known(vpc_id_);
    m.ClientCidrBlock = StringValue::Known("172.20.0.0/22");
    return m;
  }
  std::string EndpointPath(const std::string& id) { return "/v1/projects/p-one/network/client-vpn-endpoints/" + id; }
};

TEST_F(ClientVpnOverHTTP, TheEndpointSendsOnlyKnownListsAndKeepsTheirNullOrOrder) {
  Subject s = Make(NewClientVpnEndpointResourceForTest(client_, clock_));
  ClientVpnEndpointModel plan = NewEndpoint(s);
  plan.ClientVpnEndpointId = StringValue::Known("cvpn-mine");
  auto created = s.Create(plan);
  ClientVpnEndpointModel got = Stored<ClientVpnEndpointModel>(created);
  EXPECT_TRUE(created.state.Raw().IsWhollyKnown());
  auto post = Sent("POST", "/network/client-vpn-endpoints");
  ASSERT_EQ(post.size(), 1u);
  EXPECT_EQ(*post[0].JsonBody(), Json({{"clientCidrBlock", "172.20.0.0/22"}, {"vpcId", vpc_id_}}));
  EXPECT_EQ(got.ClientVpnEndpointId, got.Id) << "a configured alias is never sent";
  EXPECT_TRUE(got.SubnetIds.IsNull());
  EXPECT_TRUE(got.SecurityGroupIds.IsNull());
  EXPECT_EQ(got.NicIds, Strings({}));

  // The platform sorts the subnets; the configured order stays. An empty
  // group list goes out as [] and stays empty.
  Subject subnets = Make(NewSubnetResourceForTest(client_, clock_));
  SubnetModel second = subnets.NewPlan<SubnetModel>();
  second.Name = StringValue::Known("second");
  second.VpcId = StringValue::Known(vpc_id_);
  const std::string other = Stored<SubnetModel>(subnets.Create(second)).Id.ValueString();
  const std::vector<std::string> ordered = other > subnet_id_ ? std::vector<std::string>{other, subnet_id_}
                                                               : std::vector<std::string>{subnet_id_, other};
  ClientVpnEndpointModel with = NewEndpoint(s);
  with.ClientCidrBlock = StringValue::Known("172.21.0.0/22");
  with.SubnetIds = Strings(ordered);
  with.SecurityGroupIds = Strings({});
  fake_.ClearRequests();
  ClientVpnEndpointModel listed = Stored<ClientVpnEndpointModel>(s.Create(with));
  EXPECT_EQ(listed.SubnetIds, Strings(ordered));
  EXPECT_EQ(listed.SecurityGroupIds, Strings({}));
  ASSERT_EQ(listed.NicIds.Elements().size(), 2u);
  auto body = *Sent("POST", "/network/client-vpn-endpoints")[0].JsonBody();
  EXPECT_EQ(body["securityGroupIds"], Json::array());
  auto reread = s.Read(listed);
  ClientVpnEndpointModel again;
  ASSERT_FALSE(reread.state.Get(again).HasError());
  EXPECT_EQ(again.SubnetIds, Strings(ordered));
  EXPECT_EQ(again.SecurityGroupIds, Strings({}));

  // Refused creates write nothing; a read of a gone endpoint drops it.
  ClientVpnEndpointModel overlapping = NewEndpoint(s);
  overlapping.ClientCidrBlock = StringValue::Known("10.0.0.0/16");
  auto refused = s.Create(overlapping);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Create client VPN endpoint");
  EXPECT_TRUE(refused.diagnostics[0].detail.starts_with("http 409: ")) << refused.diagnostics[0].detail;
  EXPECT_TRUE(refused.state.Raw().IsNull());
  fake_.Delete(EndpointPath(got.Id.ValueString()));
  EXPECT_TRUE(s.Read(got).state.Raw().IsNull());
}

TEST_F(ClientVpnOverHTTP, TargetNetworksRulesAndRoutesFollowTheirEndpoint) {
  Subject endpoints = Make(NewClientVpnEndpointResourceForTest(client_, clock_));
  ClientVpnEndpointModel endpoint = Stored<ClientVpnEndpointModel>(endpoints.Create(NewEndpoint(endpoints)));
  const StringValue endpoint_id = endpoint.Id;

  Subject networks = Make(NewClientVpnTargetNetworkResourceForTest(client_, clock_));
  clientVpnTargetNetworkModel tn = networks.NewPlan<clientVpnTargetNetworkModel>();
  tn.ClientVpnEndpointID = endpoint_id;
  tn.SubnetID = StringValue::Known(subnet_id_);
  tn = Stored<clientVpnTargetNetworkModel>(networks.Create(tn));
  EXPECT_EQ(tn.State, StringValue::Known("associating"));
  EXPECT_EQ(tn.ProjectID, StringValue::Known("p-one"));
  // The association settles over reads; each read stores what it saw.
  clientVpnTargetNetworkModel read;
  ASSERT_FALSE(networks.Read(tn).state.Get(read).HasError());
  EXPECT_EQ(read.State, StringValue::Known("associating"));
  ASSERT_FALSE(networks.Read(tn).state.Get(read).HasError());
  EXPECT_EQ(read.State, StringValue::Known("associated"));
  EXPECT_EQ(read.SubnetID, StringValue::Known(subnet_id_));

  // The rule: an empty description is not sent and stays ""; the platform
  // picks the principal type.
  Subject rules = Make(NewClientVpnAuthorizationRuleResourceForTest(client_));
  ClientVpnAuthorizationRuleModel rule = rules.NewPlan<ClientVpnAuthorizationRuleModel>();
  rule.ClientVpnEndpointId = endpoint_id;
  rule.TargetCidr = StringValue::Known("10.0.0.0/16");
  rule.Description = StringValue::Known("");
  auto authorized = rules.Create(rule);
  rule = Stored<ClientVpnAuthorizationRuleModel>(authorized);
  EXPECT_TRUE(authorized.state.Raw().IsWhollyKnown());
  EXPECT_EQ(*Sent("POST", "/authorization-rules")[0].JsonBody(), Json({{"targetCidr", "10.0.0.0/16"}}));
  EXPECT_EQ(rule.Description, StringValue::Known(""));
  EXPECT_EQ(rule.PrincipalType, StringValue::Known("all"));
  EXPECT_TRUE(rule.PrincipalId.IsNull());
  EXPECT_EQ(rule.CreatedBy, StringValue::Known("user:fake"));
  ClientVpnAuthorizationRuleModel reread;
  ASSERT_FALSE(rules.Read(rule).state.Get(reread).HasError());
  EXPECT_EQ(reread.Description, StringValue::Known(""));
  ClientVpnAuthorizationRuleModel group = rules.NewPlan<ClientVpnAuthorizationRuleModel>();
  group.ClientVpnEndpointId = endpoint_id;
  group.TargetCidr = StringValue::Known("10.0.1.0/24");
  group.PrincipalType = StringValue::Known("group");
  auto no_principal = rules.Create(group);
  ASSERT_TRUE(no_principal.diagnostics.HasError());
  EXPECT_EQ(no_principal.diagnostics[0].summary, "Authorize Client VPN ingress");
  EXPECT_TRUE(no_principal.state.Raw().IsNull());

  // The route's target must be associated.
  Subject routes = Make(NewClientVpnRouteResourceForTest(client_));
  ClientVpnRouteModel route = routes.NewPlan<ClientVpnRouteModel>();
  route.ClientVpnEndpointId = endpoint_id;
  route.DestinationCidr = StringValue::Known("192.168.0.0/16");
  route.TargetSubnetId = StringValue::Known("subnet-elsewhere");
  auto unassociated = routes.Create(route);
  ASSERT_TRUE(unassociated.diagnostics.HasError());
  EXPECT_EQ(unassociated.diagnostics[0].summary, "Create Client VPN route");
  route.TargetSubnetId = StringValue::Known(subnet_id_);
  route = Stored<ClientVpnRouteModel>(routes.Create(route));
  EXPECT_EQ(route.RouteId, route.Id);

  // A child's delete takes any 2xx and 404 at once, without a read.
  fake_.ClearRequests();
  EXPECT_FALSE(routes.Delete(route).diagnostics.HasError());
  EXPECT_FALSE(routes.Delete(route).diagnostics.HasError());
  EXPECT_TRUE(Sent("GET", "/routes/" + route.Id.ValueString()).empty());
  const std::string rule_path = EndpointPath(endpoint_id.ValueString()) + "/authorization-rules/" + rule.Id.ValueString();
  fake_.AddFault({.method = "DELETE", .path_prefix = rule_path, .status = 409, .body = "busy"});
  auto busy = rules.Delete(rule);
  ASSERT_TRUE(busy.diagnostics.HasError());
  EXPECT_EQ(busy.diagnostics[0].summary, "Revoke Client VPN ingress");
  EXPECT_EQ(busy.diagnostics[0].detail, "http 409: busy");

  // The association read back "disassociated" is gone; once the endpoint
  // is gone, its rule reads 404 and leaves the state.
  ASSERT_FALSE(networks.Delete(tn).diagnostics.HasError());
  ASSERT_FALSE(endpoints.Delete(endpoint).diagnostics.HasError());
  EXPECT_TRUE(rules.Read(rule).state.Raw().IsNull());
  fake_.Handle("GET", EndpointPath(endpoint_id.ValueString()) + "/target-networks/" + tn.ID.ValueString(),
               [&](const fakeapi::Request&) -> std::optional<fakeapi::Reply> {
                 return fakeapi::Reply::JSON(200, Json{{"id", tn.ID.ValueString()},
                                                       {"clientVpnEndpointId", endpoint_id.ValueString()},
                                                       {"projectId", "p-one"},
                                                       {"subnetId", subnet_id_},
                                                       {"state", "disassociated"},
                                                       {"createdAt", "2026-01-01T00:00:00Z"},
                                                       {"updatedAt", "2026-01-01T00:00:00Z"}});
               });
  auto disassociated = networks.Read(tn);
  EXPECT_FALSE(disassociated.diagnostics.HasError());
  EXPECT_TRUE(disassociated.state.Raw().IsNull());
}

// The only in-place change left to a child is its identifier alias, which
// is never sent: the state takes the plan, and what the plan left open from
// the prior state.
TEST_F(ClientVpnOverHTTP, AnAliasChangeKeepsThePriorIdentifierAndCreator) {
  Subject rules = Make(NewClientVpnAuthorizationRuleResourceForTest(client_));
  ClientVpnAuthorizationRuleModel prior = rules.NewPlan<ClientVpnAuthorizationRuleModel>();
  prior.Id = StringValue::Known("cvpnau-1");
  prior.AuthorizationRuleId = StringValue::Known("cvpnau-1");
  prior.ClientVpnEndpointId = StringValue::Known("cvpn-1");
  prior.CreatedBy = StringValue::Known("user:fake");
  prior.Description = StringValue::Known("");
  prior.PrincipalId = StringValue();
  prior.PrincipalType = StringValue::Known("all");
  prior.ProjectId = StringValue::Known("p-one");
  prior.TargetCidr = StringValue::Known("10.0.0.0/16");
  ClientVpnAuthorizationRuleModel planned = prior;
  planned.AuthorizationRuleId = StringValue::Known("cvpnau-2");
  planned.Id = StringValue::Unknown();
  planned.CreatedBy = StringValue::Unknown();
  auto updated = rules.Update(prior, planned);
  ASSERT_FALSE(updated.diagnostics.HasError());
  EXPECT_TRUE(updated.state.Raw().IsWhollyKnown());
  ClientVpnAuthorizationRuleModel got;
  ASSERT_FALSE(updated.state.Get(got).HasError());
  EXPECT_EQ(got.Id, prior.Id);
  EXPECT_EQ(got.CreatedBy, prior.CreatedBy);
  EXPECT_EQ(got.AuthorizationRuleId, StringValue::Known("cvpnau-2"));
  EXPECT_TRUE(fake_.Requests().empty());
}

}  // namespace
}  // namespace network
