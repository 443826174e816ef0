// The client VPN endpoint's target networks, authorization rules and routes
// against the fake platform: their creates, reads and deletes as the
// endpoint and its associations change.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "codegen/generated/resource_client_vpn_authorization_rule_resource.h"
#include "codegen/generated/resource_client_vpn_endpoint.h"
#include "codegen/generated/resource_client_vpn_endpoint_resource.h"
#include "codegen/generated/resource_client_vpn_route_resource.h"
#include "codegen/generated/resource_client_vpn_target_network_resource.h"
#include "internal/resources/network/client_vpn_children.h"
#include "internal/resources/network/client_vpn_test_fixture.h"
#include "internal/resources/network/test_support.h"

namespace network {
namespace {

using testing::ClientVpnOverHTTP;
using testing::Json;
using tf::types::StringValue;

// One endpoint carries the whole test, so the steps depend on their order: the association settles
// before the route targets its subnet, and the endpoint goes last, while its rule still exists.
TEST_F(ClientVpnOverHTTP, TargetNetworksRulesAndRoutesFollowTheirEndpoint) {
  Subject endpoints = Make(resource_client_vpn_endpoint::NewResourceForTest(client_, clock_));
  ClientVpnEndpointModel endpoint = Stored<ClientVpnEndpointModel>(endpoints.Create(NewEndpoint(endpoints)));
  // Copied once from the stored create, since each child below names its endpoint by this id.
  const StringValue endpoint_id = endpoint.Id;

  Subject networks = Make(resource_client_vpn_target_network::NewResourceForTest(client_, clock_));
  clientVpnTargetNetworkModel tn = networks.NewPlan<clientVpnTargetNetworkModel>();
  tn.ClientVpnEndpointId = endpoint_id;
  tn.SubnetId = StringValue::Known(subnet_id_);
  tn = Stored<clientVpnTargetNetworkModel>(networks.Create(tn));
  // The create returns without waiting for the association, so the first stored state is the
  // transitional one.
  EXPECT_EQ(tn.State, StringValue::Known("associating"));
  EXPECT_EQ(tn.ProjectId, StringValue::Known("p-one"));
  // The association settles over reads; each read stores what it saw.
  clientVpnTargetNetworkModel read;
  ASSERT_FALSE(networks.Read(tn).state.Get(read).HasError());
  EXPECT_EQ(read.State, StringValue::Known("associating"));
  // Both reads start from the same created model, so the step from "associating" to "associated"
  // comes from the platform's answer and not from what the previous read stored.
  ASSERT_FALSE(networks.Read(tn).state.Get(read).HasError());
  EXPECT_EQ(read.State, StringValue::Known("associated"));
  EXPECT_EQ(read.SubnetId, StringValue::Known(subnet_id_));

  // The rule: an empty description is not sent and stays ""; the platform
  // picks the principal type.
  Subject rules = Make(resource_client_vpn_authorization_rule::NewResourceForTest(client_, clock_));
  ClientVpnAuthorizationRuleModel rule = rules.NewPlan<ClientVpnAuthorizationRuleModel>();
  rule.ClientVpnEndpointId = endpoint_id;
  rule.TargetCidr = StringValue::Known("10.0.0.0/16");
  rule.Description = StringValue::Known("");
  auto authorized = rules.Create(rule);
  rule = Stored<ClientVpnAuthorizationRuleModel>(authorized);
  // No value may stay unknown after a create, including those the plan left to the platform, such
  // as the id and the creator.
  EXPECT_TRUE(authorized.state.Raw().IsWhollyKnown());
  // The whole body is compared, so a description, principal type or principal id sent by mistake
  // would fail here.
  EXPECT_EQ(*Sent("POST", "/authorization-rules")[0].JsonBody(), Json({{"targetCidr", "10.0.0.0/16"}}));
  EXPECT_EQ(rule.Description, StringValue::Known(""));
  EXPECT_EQ(rule.PrincipalType, StringValue::Known("all"));
  EXPECT_TRUE(rule.PrincipalId.IsNull());
  EXPECT_EQ(rule.CreatedBy, StringValue::Known("user:fake"));
  // A read must keep the empty description too; turning it into null would show up as a difference
  // from the configuration.
  ClientVpnAuthorizationRuleModel reread;
  ASSERT_FALSE(rules.Read(rule).state.Get(reread).HasError());
  EXPECT_EQ(reread.Description, StringValue::Known(""));
  // A rule for a group that names no principal id is refused, unlike the first rule, whose type
  // "all" needs none.
  ClientVpnAuthorizationRuleModel group = rules.NewPlan<ClientVpnAuthorizationRuleModel>();
  group.ClientVpnEndpointId = endpoint_id;
  group.TargetCidr = StringValue::Known("10.0.1.0/24");
  group.PrincipalType = StringValue::Known("group");
  auto no_principal = rules.Create(group);
  ASSERT_TRUE(no_principal.diagnostics.HasError());
  EXPECT_EQ(no_principal.diagnostics[0].summary, "Authorize Client VPN ingress");
  // A refused create leaves the state null, so no rule is recorded that the platform does not
  // hold.
  EXPECT_TRUE(no_principal.state.Raw().IsNull());

  // The route's target must be associated.
  Subject routes = Make(resource_client_vpn_route::NewResourceForTest(client_, clock_));
  ClientVpnRouteModel route = routes.NewPlan<ClientVpnRouteModel>();
  route.ClientVpnEndpointId = endpoint_id;
  route.DestinationCidr = StringValue::Known("192.168.0.0/16");
  // The first attempt differs from the second in its target subnet alone, which pins the refusal
  // on the subnet.
  route.TargetSubnetId = StringValue::Known("subnet-elsewhere");
  auto unassociated = routes.Create(route);
  ASSERT_TRUE(unassociated.diagnostics.HasError());
  EXPECT_EQ(unassociated.diagnostics[0].summary, "Create Client VPN route");
  route.TargetSubnetId = StringValue::Known(subnet_id_);
  route = Stored<ClientVpnRouteModel>(routes.Create(route));
  // The route's own identifier is stored twice, as id and as its alias.
  EXPECT_EQ(route.RouteId, route.Id);

  // A child's delete takes any 2xx and 404 at once, without a read.
  fake_.ClearRequests();
  EXPECT_FALSE(routes.Delete(route).diagnostics.HasError());
  // The same route is deleted again: by now it no longer exists, and that still counts as success.
  EXPECT_FALSE(routes.Delete(route).diagnostics.HasError());
  // The requests were cleared just before the deletes, so a GET found here could only come from
  // them.
  EXPECT_TRUE(Sent("GET", "/routes/" + route.Id.ValueString()).empty());
  const std::string rule_path = EndpointPath(endpoint_id.ValueString()) + "/authorization-rules/" + rule.Id.ValueString();
  // The fault matches DELETE on this one rule, so reads of it are still answered normally. The
  // rule also outlives its refused delete, which the read after the endpoint's removal relies on.
  fake_.AddFault({.method = "DELETE", .path_prefix = rule_path, .status = 409, .body = "busy"});
  auto busy = rules.Delete(rule);
  ASSERT_TRUE(busy.diagnostics.HasError());
  EXPECT_EQ(busy.diagnostics[0].summary, "Revoke Client VPN ingress");
  // The detail joins the status and the raw body: 409 and "busy" give "http 409: busy".
  EXPECT_EQ(busy.diagnostics[0].detail, "http 409: busy");

  // The association read back "disassociated" is gone; once the endpoint
  // is gone, its rule reads 404 and leaves the state.
  ASSERT_FALSE(networks.Delete(tn).diagnostics.HasError());
  // Deleted after its association, but with the rule never removed by the test, so the null state
  // below comes from the endpoint's disappearance.
  ASSERT_FALSE(endpoints.Delete(endpoint).diagnostics.HasError());
  EXPECT_TRUE(rules.Read(rule).state.Raw().IsNull());
  // This handler answers for the deleted association with a 200, so that the read has to judge by
  // the state field instead of by a 404.
  fake_.Handle("GET", EndpointPath(endpoint_id.ValueString()) + "/target-networks/" + tn.Id.ValueString(),
               [&](const fakeapi::Request&) -> std::optional<fakeapi::Reply> {
                 return fakeapi::Reply::JSON(200, Json{{"id", tn.Id.ValueString()},
                                                       {"clientVpnEndpointId", endpoint_id.ValueString()},
                                                       {"projectId", "p-one"},
                                                       {"subnetId", subnet_id_},
                                                       {"state", "disassociated"},
                                                       {"createdAt", "2026-01-01T00:00:00Z"},
                                                       {"updatedAt", "2026-01-01T00:00:00Z"}});
               });
  // The model passed in still says "associating"; only the answer's state decides that the
  // association is dropped.
  auto disassociated = networks.Read(tn);
  // A vanished association is no error: the read succeeds and just empties the state.
  EXPECT_FALSE(disassociated.diagnostics.HasError());
  EXPECT_TRUE(disassociated.state.Raw().IsNull());
}

}  // namespace
}  // namespace network
