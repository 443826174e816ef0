// The client VPN answers as they come from the fake platform over loopback
// HTTP: absent apart from empty, and values outside an enumeration kept.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/netadmin.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/netadmin_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Against the fake platform ------------------------------------------

using areatest::NetadminOverHTTP;
using areatest::kEndpoint;

// Feeds the client VPN calls with stored documents and with canned answers, then checks what the
// typed results keep: unset against empty members, enumeration text the client does not know, and
// text with line breaks. The steps run in one test on one fake platform and build on the endpoint
// cvpn-1, from reading it, through exporting a configuration and paging connections, to its routes
// and target networks. A canned answer is set up just before the call that is to receive it. This
// route text serves twice, as the item of a list and as the base of a stored route.
constexpr const char* kRoute =
    R"({"clientVpnEndpointId":"cvpn-1","createdAt":"2024-05-01T10:00:00Z","destinationCidr":"10.0.0.0/16","id":"route-1",)"
    R"("origin":"explicit","projectId":"p1","state":"creating","targetSubnetId":"subnet-1","updatedAt":"2024-05-01T10:00:00Z"})";

TEST_F(NetadminOverHTTP, ClientVpnAnswersKeepAbsentApartFromEmptyAndUnknownValues) {
  const std::string cvpn = "/v1/projects/p1/network/client-vpn-endpoints";
  // The shared endpoint document is parsed into a local value, so the state and subnet list can be
  // changed for this test without touching the constant.
  auto endpoint = fakeapi::Json::parse(kEndpoint);
  endpoint["state"] = "updating";
  endpoint["subnetIds"] = fakeapi::Json::array();
  fake_.Put(cvpn + "/cvpn-1", endpoint);
  auto got = client_.GetClientVpnEndpointWithResponse(ctx_, "p1", "cvpn-1");
  ASSERT_TRUE(got && got->JSON200) << (got ? got->Body : got.error().Text());
  const ClientVpnEndpoint& e = *got->JSON200;
  EXPECT_EQ(e.State.value, "updating");
  EXPECT_FALSE(e.State.Valid());
  EXPECT_EQ(e.AuthMode, ClientVpnEndpointAuthMode::kCertificate);
  // An empty array was stored, so the optional must be set and hold an empty list; the members in
  // the last check of this block must be unset instead.
  ASSERT_TRUE(e.SubnetIds);
  EXPECT_TRUE(e.SubnetIds->empty());
  EXPECT_FALSE(e.SecurityGroupIds || e.NicIds || e.DnsServers || e.FloatingIpId || e.PublicEndpoint || e.Tags);

  // The client configuration text comes back exactly, line breaks included.
  const std::string config = "[Interface]\nAddress = 172.16.0.2/32\n\n[Peer]\nEndpoint = 203.0.113.7:51820\n";
  fakeapi::Json answer = {{"allowedIps", {"10.0.0.0/16"}}, {"assignedAddress", "172.16.0.2"}, {"clientConfig", config},
                          {"listenPort", 51820},           {"peerId", "peer-1"},               {"serverPublicKey", "S="},
                          {"splitTunnel", true}};
  // dump() writes the line breaks of the configuration as JSON escapes, so the equality below
  // holds only if the client turns them back into real ones.
  Answer(200, cvpn + "/cvpn-1/client-config", answer.dump());
  auto exported = client_.ExportClientVpnClientConfigurationWithResponse(
      ctx_, "p1", "cvpn-1", ExportClientVpnClientConfigurationRequest{.DevicePublicKey = "D="});
  ASSERT_TRUE(exported && exported->JSON200) << (exported ? exported->Body : exported.error().Text());
  EXPECT_EQ(exported->JSON200->ClientConfig, config);
  EXPECT_EQ(exported->JSON200->ListenPort, 51820);
  EXPECT_FALSE(exported->JSON200->DnsServers || exported->JSON200->PublicEndpoint);
  // back() is the latest request, the export. The project and endpoint ids are call arguments but
  // do not appear in the body.
  EXPECT_EQ(fake_.Requests().back().body, R"({"devicePublicKey":"D="})");

  // The endpoints page by token; the connections' last page has none.
  for (const char* id : {"c-1", "c-2", "c-3"}) {
    auto conn = fakeapi::Json::parse(R"({"assignedClientIp":"172.16.0.9","clientVpnEndpointId":"cvpn-1","createdAt":"2024-05-01T10:00:00Z",
      "devicePublicKey":"D=","principalId":"u-1","projectId":"p1","state":"active","updatedAt":"2024-05-01T10:00:00Z"})");
    conn["id"] = id;
    fake_.Create(cvpn + "/cvpn-1/connections", conn);
  }
  // Three connections with a limit of 2 give a first page of two items and a token, then a second
  // page with c-3 alone and no token.
  DescribeClientVpnConnectionsParams first{.Limit = 2};
  auto page1 = client_.DescribeClientVpnConnectionsWithResponse(ctx_, "p1", "cvpn-1", &first);
  ASSERT_TRUE(page1 && page1->JSON200) << (page1 ? page1->Body : page1.error().Text());
  ASSERT_EQ(page1->JSON200->Items.size(), 2u);
  ASSERT_TRUE(page1->JSON200->NextPageToken);
  // The token is passed on as received. No limit goes with it, and the one remaining item fits the
  // page either way.
  DescribeClientVpnConnectionsParams next{.PageToken = *page1->JSON200->NextPageToken};
  auto page2 = client_.DescribeClientVpnConnectionsWithResponse(ctx_, "p1", "cvpn-1", &next);
  ASSERT_TRUE(page2 && page2->JSON200);
  ASSERT_EQ(page2->JSON200->Items.size(), 1u);
  EXPECT_EQ(page2->JSON200->Items[0].Id, "c-3");
  EXPECT_EQ(page2->JSON200->Items[0].State, ClientVpnConnectionState::kActive);
  EXPECT_FALSE(page2->JSON200->NextPageToken || page2->JSON200->Items[0].RevokedAt || page2->JSON200->Items[0].DeviceName);

  // The children's lists carry isTruncated in place of a token.
  Answer(200, cvpn + "/cvpn-1/routes", std::string(R"({"items":[)") + kRoute + "]}");
  auto routes = client_.ListClientVpnRoutesWithResponse(ctx_, "p1", "cvpn-1");
  ASSERT_TRUE(routes && routes->JSON200);
  // This answer has only items, so the flag must not read as set; the target networks answer below
  // sends true with an empty list, which shows that the two members are independent.
  EXPECT_FALSE(routes->JSON200->IsTruncated);
  ASSERT_EQ(routes->JSON200->Items.size(), 1u);
  EXPECT_EQ(routes->JSON200->Items[0].Origin, ClientVpnRouteOrigin::kExplicit);
  Answer(200, cvpn + "/cvpn-1/target-networks", R"({"isTruncated":true,"items":[]})");
  auto targets = client_.ListClientVpnTargetNetworksWithResponse(ctx_, "p1", "cvpn-1");
  ASSERT_TRUE(targets && targets->JSON200);
  EXPECT_EQ(targets->JSON200->IsTruncated, true);
  EXPECT_TRUE(targets->JSON200->Items.empty());

  auto route = fakeapi::Json::parse(kRoute);
  route["state"] = "pending";
  fake_.Put(cvpn + "/cvpn-1/routes/route-1", route);
  auto one = client_.GetClientVpnRouteWithResponse(ctx_, "p1", "cvpn-1", "route-1");
  ASSERT_TRUE(one && one->JSON200);
  EXPECT_EQ(one->JSON200->State.value, "pending");
  EXPECT_FALSE(one->JSON200->DeletedAt || one->JSON200->CreatedBy);

  // A route answer that is not a JSON object fails the call.
  Answer(200, cvpn + "/cvpn-1/routes/route-1", R"(["route-1"])");
  // The status is 200 and the body is valid JSON, but an array. The returned result itself must be
  // false, which is stronger than a result that holds an answer with JSON200 unset.
  EXPECT_FALSE(client_.GetClientVpnRouteWithResponse(ctx_, "p1", "cvpn-1", "route-1"));
}

}  // namespace
}  // namespace gen
