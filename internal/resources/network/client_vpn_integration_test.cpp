// The client VPN endpoint against the fake platform: what its creates send
// and store, the configured order of its lists, refused creates and the
// read of a gone endpoint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generated/resource_client_vpn_endpoint.h"
#include "codegen/generated/resource_client_vpn_endpoint_resource.h"
#include "internal/resources/common/test_values.h"
#include "internal/resources/network/client_vpn_test_fixture.h"
#include "internal/resources/network/test_support.h"

namespace network {
namespace {

using common::testing::Strings;
using testing::ClientVpnOverHTTP;
using testing::Json;
using tf::types::StringValue;

TEST_F(ClientVpnOverHTTP, TheEndpointSendsOnlyKnownListsAndKeepsTheirNullOrOrder) {
  Subject s = Make(resource_client_vpn_endpoint::NewResourceForTest(client_, clock_));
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
  const std::string other = MadeSubnet("second", vpc_id_);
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

}  // namespace
}  // namespace network
