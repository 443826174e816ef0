// What the network operations make of the fake platform's answers over
// loopback HTTP: absent optionals stay absent and unknown values stay as
// received, a body that does not decode fails the call, and routes are paged
// by page token and replaced as a whole.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/network.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/network_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Against the fake platform ------------------------------------------

using areatest::NetworkOverHTTP;
using areatest::kFloatingIP;
using areatest::kNetworkInterface;

// Each part stores JSON under a path in the fake platform, fetches it with the typed client and
// checks the decoded record. The bodies come in pairs where possible, one without the optional
// keys and one with them, so that a decoder which invents defaults and one which drops values
// would both be caught.
TEST_F(NetworkOverHTTP, AbsentOptionalsStayAbsentAndUnknownValuesStayAsReceived) {
  // The first entry leaves out capacity, refs, region and state; the second carries all four, with
  // a kind and a state that are checked below as plain text.
  fake_.Put("/v1/projects/p1/network/reserved-cidrs",
            fakeapi::Json::parse(R"({"projectId":"p1","truncated":false,"reserved":[
              {"cidr":"10.0.0.0/16","kind":"vpc-cidr","owner":"vpc-1","purpose":"vpc","scope":"project"},
              {"cidr":"100.64.0.0/10","kind":"carrier-nat","owner":"platform","purpose":"transit","scope":"global",
               "capacity":{"allocated":1,"free":2,"total":3},"refs":{"vpcId":"vpc-1"},"region":"r1","state":"in use"}]})"));
  auto cidrs = client_.GetProjectReservedCIDRsWithResponse(ctx_, "p1", nullptr);
  // The fatal checks come first because the lines below dereference the result and then JSON200.
  // On failure they print the error text or the raw body, which shows whether the call or the
  // typed answer was at fault.
  ASSERT_TRUE(cidrs) << cidrs.error().Text();
  ASSERT_TRUE(cidrs->JSON200) << cidrs->Body;
  EXPECT_FALSE(cidrs->JSON200->Suggestion);
  ASSERT_EQ(cidrs->JSON200->Reserved.size(), 2u);
  const auto& plain = cidrs->JSON200->Reserved[0];
  // One expectation covers four optionals, so a failure here does not say which of them was
  // filled.
  EXPECT_FALSE(plain.Capacity || plain.Refs || plain.Region || plain.State);
  EXPECT_EQ(plain.Kind, NetworkAddressMapEntryKind::kVpcCidr);
  EXPECT_EQ(plain.Scope, NetworkAddressMapEntryScope::kProject);
  const auto& full = cidrs->JSON200->Reserved[1];
  ASSERT_TRUE(full.Capacity && full.Refs && full.State);
  EXPECT_EQ(full.Capacity->Total, 3);
  EXPECT_EQ(full.Refs->at("vpcId"), "vpc-1");
  EXPECT_EQ(*full.State, "in use");
  // The wrapper keeps the received text in value and leaves judgement to Valid(). A kind the
  // client does not know therefore reaches the caller as "carrier-nat" instead of failing the
  // decode.
  EXPECT_EQ(full.Kind.value, "carrier-nat");
  EXPECT_FALSE(full.Kind.Valid());

  auto sg = fakeapi::Json::parse(R"({"createdAt":"2024-05-01T10:00:00Z","createdBy":"u","defaultEgressAllow":true,
    "displayName":"g","id":"sg-1","name":"g","projectId":"p1","region":"r1","state":"available","updatedAt":"2024-05-01T10:00:00Z"})");
  fake_.Put("/v1/projects/p1/network/security-groups/sg-1", sg);
  // The same JSON object is edited and stored again under a second path, after sg-1 was put. The
  // two groups thus differ only in id, state and the presence of the two rule lists.
  sg["id"] = "sg-2";
  sg["ingressRules"] = fakeapi::Json::array();
  sg["egressRules"] = fakeapi::Json::array();
  sg["state"] = "quarantined";
  fake_.Put("/v1/projects/p1/network/security-groups/sg-2", sg);
  auto without_rules = client_.GetSecurityGroupWithResponse(ctx_, "p1", "sg-1");
  auto with_empty_rules = client_.GetSecurityGroupWithResponse(ctx_, "p1", "sg-2");
  ASSERT_TRUE(without_rules && without_rules->JSON200 && with_empty_rules && with_empty_rules->JSON200);
  // A missing list and an empty one are different answers: sg-1 must yield an unset optional, sg-2
  // a set optional that holds zero rules.
  EXPECT_FALSE(without_rules->JSON200->IngressRules);
  EXPECT_FALSE(without_rules->JSON200->EgressRules);
  ASSERT_TRUE(with_empty_rules->JSON200->IngressRules && with_empty_rules->JSON200->EgressRules);
  EXPECT_TRUE(with_empty_rules->JSON200->IngressRules->empty());
  EXPECT_EQ(with_empty_rules->JSON200->State.value, "quarantined");
  EXPECT_FALSE(with_empty_rules->JSON200->State.Valid());

  auto nic = fakeapi::Json::parse(kNetworkInterface);
  fake_.Put("/v1/projects/p1/network/network-interfaces/nic-1", nic);
  // The second interface adds an attachment and a type to the first one's JSON. Its deviceIndex is
  // 0, a value that is present although it is zero.
  nic["id"] = "nic-2";
  nic["interfaceType"] = "tap";
  nic["attachment"] = {{"attachedAt", "2024-05-01T10:00:00Z"}, {"deviceIndex", 0}, {"instanceId", "i-1"}};
  fake_.Put("/v1/projects/p1/network/network-interfaces/nic-2", nic);
  auto bare = client_.GetNetworkInterfaceWithResponse(ctx_, "p1", "nic-1");
  auto attached = client_.GetNetworkInterfaceWithResponse(ctx_, "p1", "nic-2");
  ASSERT_TRUE(bare && bare->JSON200 && attached && attached->JSON200);
  EXPECT_FALSE(bare->JSON200->Attachment || bare->JSON200->InterfaceType || bare->JSON200->OwnerId);
  EXPECT_EQ(bare->JSON200->SecurityGroupIds, (List<std::string>{"sg-1"}));
  ASSERT_TRUE(attached->JSON200->Attachment && attached->JSON200->InterfaceType);
  EXPECT_EQ(attached->JSON200->Attachment->InstanceId, "i-1");
  EXPECT_EQ(attached->JSON200->InterfaceType->value, "tap");
  EXPECT_FALSE(attached->JSON200->InterfaceType->Valid());

  fake_.Put("/v1/projects/p1/network/route-tables/rtb-1",
            fakeapi::Json::parse(R"({"createdAt":"2024-05-01T10:00:00Z","id":"rtb-1","main":true,"name":"main","projectId":"p1",
              "routes":[{"destinationCidr":"0.0.0.0/0","targetType":"transitGateway"}],"state":"available",
              "updatedAt":"2024-05-01T10:00:00Z","vpcId":"vpc-1"})"));
  auto table = client_.GetRouteTableWithResponse(ctx_, "p1", "rtb-1");
  ASSERT_TRUE(table && table->JSON200);
  EXPECT_FALSE(table->JSON200->SubnetIds);
  ASSERT_EQ(table->JSON200->Routes.size(), 1u);
  // The stored route has just a destination and a target type, so both remaining optionals of the
  // nested record must be unset too, not only those at the top level.
  EXPECT_FALSE(table->JSON200->Routes[0].State || table->JSON200->Routes[0].TargetId);
  EXPECT_EQ(table->JSON200->Routes[0].TargetType.value, "transitGateway");

  auto fip = fakeapi::Json::parse(kFloatingIP);
  // Only the state of the shared sample is changed; the association ids checked below are absent
  // from the sample itself.
  fip["state"] = "parked";
  fake_.Put("/v1/projects/p1/network/floating-ips/fip-1", fip);
  auto floating = client_.GetFloatingIPWithResponse(ctx_, "p1", "fip-1");
  ASSERT_TRUE(floating && floating->JSON200);
  const auto& f = *floating->JSON200;
  EXPECT_FALSE(f.AssociatedClientVpnId || f.AssociatedLoadBalancerId || f.AssociatedNATGWId || f.AssociatedNICId || f.AssociatedRIEId);
  EXPECT_EQ(f.State.value, "parked");
}

TEST_F(NetworkOverHTTP, ABodyThatDoesNotDecodeFailsTheCall) {
  // "yesterday" is not a timestamp, whereas updatedAt is well formed. One bad field makes the
  // whole result an error; the caller does not get a record with that field left blank.
  fake_.Put("/v1/projects/p1/network/flow-logs/fl-1",
            fakeapi::Json::parse(R"({"createdAt":"yesterday","id":"fl-1","logGroupId":"lg-1","projectId":"p1","resourceId":"vpc-1",
              "resourceType":"vpc","state":"active","trafficType":"all","updatedAt":"2024-05-01T10:00:00Z"})"));
  EXPECT_FALSE(client_.GetFlowLogWithResponse(ctx_, "p1", "fl-1"));

  // Here items is an object where a list is expected. The status is 200, so the failure comes from
  // decoding the body and not from the status.
  Answer(200, "/v1/projects/p1/network/route-tables/rtb-1/routes", R"({"items":{}})");
  EXPECT_FALSE(client_.ListRoutesWithResponse(ctx_, "p1", "rtb-1", nullptr));

  Answer(200, "/v1/projects/p1/network/reachability-analyses", R"({"forward":{"direction":"forward","hops":[],"verdict":"reachable"},)"
                                                                 R"("query":[],"summary":"ok","verdict":"reachable"})");
  EXPECT_FALSE(client_.AnalyzeReachabilityWithResponse(ctx_, "p1", ReachabilityAnalysisRequest{}));
}

TEST_F(NetworkOverHTTP, RoutesArePagedByPageTokenAndReplacedAsAWhole) {
  const std::string routes = "/v1/projects/p1/network/route-tables/rtb-1/routes";
  for (const char* cidr : {"10.1.0.0/16", "10.2.0.0/16", "10.3.0.0/16"}) {
    fake_.Create(routes, {{"destinationCidr", cidr}, {"targetType", "vpcPeering"}, {"targetId", "pcx-1"}});
  }
  // Three routes with a limit of 2 give pages of two and one, the smallest set that shows both a
  // page with a token and a last page without one.
  ListRoutesParams first{.Limit = 2};
  auto page1 = client_.ListRoutesWithResponse(ctx_, "p1", "rtb-1", &first);
  ASSERT_TRUE(page1 && page1->JSON200) << (page1 ? page1->Body : page1.error().Text());
  ASSERT_EQ(page1->JSON200->Items.size(), 2u);
  ASSERT_TRUE(page1->JSON200->NextPageToken);
  // Only the token is sent this time. The limit is not repeated, and the single remaining route
  // fits on the page anyway.
  ListRoutesParams next{.PageToken = *page1->JSON200->NextPageToken};
  auto page2 = client_.ListRoutesWithResponse(ctx_, "p1", "rtb-1", &next);
  ASSERT_TRUE(page2 && page2->JSON200);
  ASSERT_EQ(page2->JSON200->Items.size(), 1u);
  EXPECT_EQ(page2->JSON200->Items[0].DestinationCidr, "10.3.0.0/16");
  EXPECT_FALSE(page2->JSON200->NextPageToken);
  // The request log is read while the second list call is still its last entry; a call made in
  // between would change what back() returns.
  EXPECT_EQ(fake_.Requests().back().Param("page_token"), *page1->JSON200->NextPageToken);

  // The replacement of a security group's rules: the stored list comes back
  // as the new rule set, and clearing it sends an empty array.
  fake_.Put("/v1/projects/p1/network/security-groups/sg-1/rules",
            fakeapi::Json::parse(R"({"rules":[{"direction":"ingress","protocol":"all","source":{"type":"cidr","value":"0.0.0.0/0"}}]})"));
  auto before = client_.ListSecurityGroupRulesWithResponse(ctx_, "p1", "sg-1");
  ASSERT_TRUE(before && before->JSON200);
  ASSERT_EQ(before->JSON200->Rules.size(), 1u);
  EXPECT_EQ(before->JSON200->Rules[0].Protocol, SecurityGroupRuleProtocol::kAll);
  // Without this the log would still hold the route pages and the rules query, and the check for
  // exactly one request would fail.
  fake_.ClearRequests();
  auto cleared = client_.ReplaceSecurityGroupRulesWithResponse(ctx_, "p1", "sg-1",
                                                               SecurityGroupRuleList{.Rules = List<SecurityGroupRule>::Empty()});
  ASSERT_TRUE(cleared && cleared->JSON200) << (cleared ? cleared->Body : cleared.error().Text());
  EXPECT_TRUE(cleared->JSON200->Rules.empty());
  auto sent = fake_.Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "PUT");
  // The exact bytes matter: an emptied list must go out as [] and not as null or as a missing key.
  EXPECT_EQ(sent[0].body, R"({"rules":[]})");
  EXPECT_EQ(sent[0].Header("Idempotency-Key"), "");
}

}  // namespace
}  // namespace gen
