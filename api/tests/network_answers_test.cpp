// The network operations against the fake platform over loopback HTTP: the
// typed field that each declared status fills, and the reachability
// analysis that keeps absent apart from empty.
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

// Checks how the network calls turn an HTTP answer into typed fields, in two ways. A table pairs
// one status and body with one client call and names the field that must be filled, or none; the
// second test swaps the body behind a single handler and looks inside the decoded reachability
// analysis. The constants here are success bodies for the table. Several serve more than one row
// with different statuses, so that a difference in the outcome comes from the status and not from
// the body.
constexpr const char* kVPC =
    R"({"cidrBlock":"10.0.0.0/16","createdAt":"2024-05-01T10:00:00Z","createdBy":"u","displayName":"v","dnsHostnames":true,)"
    R"("dnsResolution":true,"id":"vpc-1","internetGateway":true,"name":"v","projectId":"p1","region":"r1","state":"creating",)"
    R"("updatedAt":"2024-05-01T10:00:00Z"})";
// Used under three statuses and calls: creation fills JSON202 on 202 but nothing on 201, and an
// update answered 202 leaves JSON200 unset.
constexpr const char* kRouteTable =
    R"({"createdAt":"2024-05-01T10:00:00Z","id":"rtb-1","main":false,"name":"t","projectId":"p1","routes":[],)"
    R"("state":"available","updatedAt":"2024-05-01T10:00:00Z","vpcId":"vpc-1"})";
// Sent with 202, where it fills JSON202, and again with 201, where the same text must fill
// nothing.
constexpr const char* kNATGateway =
    R"({"availabilityZone":"az1","createdAt":"2024-05-01T10:00:00Z","floatingIPId":"fip-1","id":"natgw-1","projectId":"p1",)"
    R"("region":"r1","state":"creating","subnetId":"subnet-1","updatedAt":"2024-05-01T10:00:00Z","vpcId":"vpc-1"})";
// Much shorter than the VPC above and without an id: the accepted answer to CreateDefaultVPC must
// fill JSON202 with just these four members.
constexpr const char* kDefaultVPC =
    R"({"createdAt":"2024-05-01T10:00:00Z","projectId":"p1","state":"creating","updatedAt":"2024-05-01T10:00:00Z"})";
// The counts add up: 0 allocated, 250 available and 4 reserved make 254, which is the 256
// addresses of a /24 less its network and broadcast addresses.
constexpr const char* kPool =
    R"({"cidr":"203.0.113.0/24","counts":{"allocated":0,"available":250,"reserved":4,"total":254},"gatewayIp":"203.0.113.1",)"
    R"("id":"pool-1","region":"r1","source":"runtime","state":"active"})";

// A typed field is filled only when the answer has the status the operation declares for it, and a
// success status of another number is no substitute. AllocateFloatingIP shows it: kFloatingIP with
// 201 fills JSON201, with 200 it fills nothing. The body counts as well: a 404 for GetSubnet sent
// as plain text leaves ApplicationproblemJSON404 unset. In the rows that expect nothing, the
// answer differs from a declared one in its status or its format, or the operation has no typed
// field for that status.
TEST_F(NetworkOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  // Prefix of the paths under project p1. Floating IP pools do not belong to a project, so their
  // row spells out its own path.
  const std::string net = "/v1/projects/p1/network";
  // A row holds a label, the status, the path, the body, its content type, the call with the
  // fields to look at, and the name of the field that must be filled. That name has to be spelled
  // as in one of the pairs; an empty one means that no field is expected. A field missing from the
  // pairs goes unnoticed, so a new row should also list the neighbours that could be filled by
  // mistake, as the 507 row does with 400 and 429. The path is the collection even where the call
  // names one item, such as /vpcs for vpc-1.
  const areatest::StatusCase cases[] = {
      {"CreateDefaultVPC accepted", 202, net + "/actions", kDefaultVPC, "application/json",
       AREATEST_CALL(CreateDefaultVPCWithResponse(ctx, "p1"), {"JSON202", r->JSON202.has_value()},
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "JSON202"},
      {"DeleteVPC accepted with the VPC", 202, net + "/vpcs", kVPC, "application/json",
       AREATEST_CALL(DeleteVPCWithResponse(ctx, "p1", "vpc-1", nullptr), {"JSON202", r->JSON202.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "JSON202"},
      {"DeleteVPC answered 200 fills nothing", 200, net + "/vpcs", kVPC, "application/json",
       AREATEST_CALL(DeleteVPCWithResponse(ctx, "p1", "vpc-1", nullptr), {"JSON202", r->JSON202.has_value()}), ""},
      {"DeleteVPC answered 204 fills nothing", 204, net + "/vpcs", "", "application/json",
       AREATEST_CALL(DeleteVPCWithResponse(ctx, "p1", "vpc-1", nullptr), {"JSON202", r->JSON202.has_value()}), ""},
      {"CreateVPC refused with 429", 429, net + "/vpcs", "", "",
       AREATEST_CALL(CreateVPCWithResponse(ctx, "p1", CreateVPCRequest{.Name = "v"}), {"JSON202", r->JSON202.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()},
                     {"ApplicationproblemJSON429", r->ApplicationproblemJSON429.has_value()}),
       "ApplicationproblemJSON429"},
      {"GetSubnet 404 that is not JSON fills nothing", 404, net + "/subnets", "no such subnet", "text/plain",
       AREATEST_CALL(GetSubnetWithResponse(ctx, "p1", "subnet-1"), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"CreateSecurityGroup refused with 429", 429, net + "/security-groups", "", "",
       AREATEST_CALL(CreateSecurityGroupWithResponse(ctx, "p1", CreateSecurityGroupRequest{.Name = "sg"}),
                     {"JSON202", r->JSON202.has_value()}, {"ApplicationproblemJSON429", r->ApplicationproblemJSON429.has_value()}),
       "ApplicationproblemJSON429"},
      {"CreateRouteTable accepted", 202, net + "/route-tables", kRouteTable, "application/json",
       AREATEST_CALL(CreateRouteTableWithResponse(ctx, "p1", CreateRouteTableRequest{.VpcId = "vpc-1"}),
                     {"JSON202", r->JSON202.has_value()}, {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "JSON202"},
      {"CreateRouteTable answered 201 fills nothing", 201, net + "/route-tables", kRouteTable, "application/json",
       AREATEST_CALL(CreateRouteTableWithResponse(ctx, "p1", CreateRouteTableRequest{.VpcId = "vpc-1"}),
                     {"JSON202", r->JSON202.has_value()}),
       ""},
      {"DeleteRouteTable accepted with an empty body", 202, net + "/route-tables", "", "application/json",
       AREATEST_CALL(DeleteRouteTableWithResponse(ctx, "p1", "rtb-1"), {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       ""},
      {"DeleteDhcpOptionSet refused with 409", 409, net + "/dhcp-option-sets", "", "",
       AREATEST_CALL(DeleteDhcpOptionSetWithResponse(ctx, "p1", "dopt-1"),
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "ApplicationproblemJSON409"},
      {"ListRouteTables declares no error status", 500, net + "/route-tables", "", "",
       AREATEST_CALL(ListRouteTablesWithResponse(ctx, "p1", nullptr), {"JSON200", r->JSON200.has_value()}), ""},
      {"UpdateRouteTable answered 202 fills nothing", 202, net + "/route-tables", kRouteTable, "application/json",
       AREATEST_CALL(UpdateRouteTableWithResponse(ctx, "p1", "rtb-1", UpdateRouteTableRequest{}), {"JSON200", r->JSON200.has_value()}),
       ""},
      {"CreateFloatingIPPool created", 201, "/v1/network/floating-ip-pools", kPool, "application/json",
       AREATEST_CALL(CreateFloatingIPPoolWithResponse(ctx, CreateFloatingIPPoolRequest{.Cidr = "203.0.113.0/24"}),
                     {"JSON201", r->JSON201.has_value()}),
       "JSON201"},
      {"AllocateFloatingIP created", 201, net + "/floating-ips", kFloatingIP, "application/json",
       AREATEST_CALL(AllocateFloatingIPWithResponse(ctx, "p1", AllocateFloatingIPRequest{}), {"JSON201", r->JSON201.has_value()},
                     {"ApplicationproblemJSON507", r->ApplicationproblemJSON507.has_value()}),
       "JSON201"},
      {"AllocateFloatingIP answered 200 fills nothing", 200, net + "/floating-ips", kFloatingIP, "application/json",
       AREATEST_CALL(AllocateFloatingIPWithResponse(ctx, "p1", AllocateFloatingIPRequest{}), {"JSON201", r->JSON201.has_value()}), ""},
      {"AllocateFloatingIP refused with 422", 422, net + "/floating-ips", "", "",
       AREATEST_CALL(AllocateFloatingIPWithResponse(ctx, "p1", AllocateFloatingIPRequest{}), {"JSON201", r->JSON201.has_value()},
                     {"ApplicationproblemJSON422", r->ApplicationproblemJSON422.has_value()},
                     {"ApplicationproblemJSON507", r->ApplicationproblemJSON507.has_value()}),
       "ApplicationproblemJSON422"},
      {"AllocateFloatingIP refused with 507", 507, net + "/floating-ips", "", "",
       AREATEST_CALL(AllocateFloatingIPWithResponse(ctx, "p1", AllocateFloatingIPRequest{}), {"JSON201", r->JSON201.has_value()},
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON429", r->ApplicationproblemJSON429.has_value()},
                     {"ApplicationproblemJSON507", r->ApplicationproblemJSON507.has_value()}),
       "ApplicationproblemJSON507"},
      {"ReleaseFloatingIP answered 204", 204, net + "/floating-ips", "", "application/json",
       AREATEST_CALL(ReleaseFloatingIPWithResponse(ctx, "p1", "fip-1"), {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"DisassociateFloatingIP", 200, net + "/floating-ips", kFloatingIP, "application/json",
       AREATEST_CALL(DisassociateFloatingIPWithResponse(ctx, "p1", "fip-1"), {"JSON200", r->JSON200.has_value()}), "JSON200"},
      {"CreateNATGateway accepted", 202, net + "/nat-gateways", kNATGateway, "application/json",
       AREATEST_CALL(CreateNATGatewayWithResponse(ctx, "p1", CreateNATGatewayRequest{}), {"JSON202", r->JSON202.has_value()}),
       "JSON202"},
      {"CreateNATGateway answered 201 fills nothing", 201, net + "/nat-gateways", kNATGateway, "application/json",
       AREATEST_CALL(CreateNATGatewayWithResponse(ctx, "p1", CreateNATGatewayRequest{}), {"JSON202", r->JSON202.has_value()}), ""},
      {"CreateNATGateway refused with 429", 429, net + "/nat-gateways", "", "",
       AREATEST_CALL(CreateNATGatewayWithResponse(ctx, "p1", CreateNATGatewayRequest{}), {"JSON202", r->JSON202.has_value()},
                     {"ApplicationproblemJSON429", r->ApplicationproblemJSON429.has_value()}),
       "ApplicationproblemJSON429"},
      {"DeleteNATGateway answered 204", 204, net + "/nat-gateways", "", "application/json",
       AREATEST_CALL(DeleteNATGatewayWithResponse(ctx, "p1", "natgw-1"), {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       ""},
      {"DeleteFlowLog declares no 409", 409, net + "/flow-logs", "", "",
       AREATEST_CALL(DeleteFlowLogWithResponse(ctx, "p1", "fl-1"), {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"DeleteFlowLog 404", 404, net + "/flow-logs", "", "",
       AREATEST_CALL(DeleteFlowLogWithResponse(ctx, "p1", "fl-1"), {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "ApplicationproblemJSON404"},
      {"DeleteVpcPeeringConnection declares 409", 409, net + "/vpc-peering-connections", "", "",
       AREATEST_CALL(DeleteVpcPeeringConnectionWithResponse(ctx, "p1", "pcx-1"),
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "ApplicationproblemJSON409"},
      {"AnalyzeReachability answered 200", 200, net + "/reachability-analyses", areatest::kReachabilityAnalysis, "application/json",
       AREATEST_CALL(AnalyzeReachabilityWithResponse(ctx, "p1", ReachabilityAnalysisRequest{}), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()}),
       "JSON200"},
      {"AnalyzeReachability answered 202 fills nothing", 202, net + "/reachability-analyses", areatest::kReachabilityAnalysis, "application/json",
       AREATEST_CALL(AnalyzeReachabilityWithResponse(ctx, "p1", ReachabilityAnalysisRequest{}), {"JSON200", r->JSON200.has_value()}), ""},
      {"AnalyzeReachability refused with 403", 403, net + "/reachability-analyses", "", "",
       AREATEST_CALL(AnalyzeReachabilityWithResponse(ctx, "p1", ReachabilityAnalysisRequest{}), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "ApplicationproblemJSON403"},
      {"DeleteNetworkInterface accepted with the interface", 202, net + "/network-interfaces", kNetworkInterface, "application/json",
       AREATEST_CALL(DeleteNetworkInterfaceWithResponse(ctx, "p1", "nic-1"), {"JSON202", r->JSON202.has_value()}), "JSON202"},
      {"AttachNetworkInterface answered 200 fills nothing", 200, net + "/network-interfaces", kNetworkInterface, "application/json",
       AREATEST_CALL(AttachNetworkInterfaceWithResponse(ctx, "p1", "nic-1", AttachNetworkInterfaceRequest{.InstanceId = "i-1"}),
                     {"JSON202", r->JSON202.has_value()}),
       ""},
      {"DetachNetworkInterface accepted", 202, net + "/network-interfaces", kNetworkInterface, "application/json",
       AREATEST_CALL(DetachNetworkInterfaceWithResponse(ctx, "p1", "nic-1"), {"JSON202", r->JSON202.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "JSON202"},
  };
  // The rows use ctx and r, which are not variables of this test: the macro supplies them, so a
  // row describes a call that is made from here, once its answer has been arranged.
  ExpectStatusCases(cases);
}

// Sends the same query twice and gets two different analyses, one with few members and one with
// many. The five optional members that must be unset in the first result are the same five that
// must be set in the second, so a decoder that always or never filled them would fail one half.
// The sent body is checked at the end.
TEST_F(NetworkOverHTTP, ReachabilityAnswerKeepsAbsentApartFromEmpty) {
  // The handler below holds a reference to this string, so assigning to it changes the next reply.
  // It must be assigned before each call, and no analysis may be requested after it goes out of
  // scope.
  std::string answer;
  // The pattern leaves the project open, and the call for p1 falls under it. The request is
  // ignored, since the reply depends only on the current text of answer.
  fake_.Handle("POST", "/v1/projects/{projectId}/network/reachability-analyses",
               [&answer](const fakeapi::Request&) -> std::optional<fakeapi::Reply> {
                 // The status has to be 200: as the table above shows, the same operation answered
                 // with 202 leaves JSON200 unset.
                 return fakeapi::Reply{.status = 200, .body = answer, .headers = {}};
               });
  // The destination gets a kind but no id, while the source gets both, so the body compared at the
  // end shows one endpoint with the id left out and one with it. Designated initializers must
  // follow the declaration order of the members.
  const ReachabilityAnalysisRequest query{.Destination = {.Kind = ReachabilityEndpointSpecKind::kInternet},
                                          .Protocol = ReachabilityAnalysisRequestProtocol::kIcmp,
                                          .Source = {.Id = "nic-1", .Kind = ReachabilityEndpointSpecKind::kInstanceNic}};

  // The first answer leaves out the return path, reason, fault, caveats and undetermined list. Its
  // single hop has an action outside the enumeration, and its query mixes a number, an array
  // holding a null, and a nested object, to show that this member accepts any shape.
  answer = R"({"forward":{"direction":"forward","verdict":"reachable","hops":[
      {"action":"teleport","component":{"type":"nat-gateway","id":"natgw-1"},"detail":"x","sequence":1}]},
    "query":{"a":1,"b":[true,null],"c":{"d":"e"}},"summary":"ok","verdict":"reachable"})";
  auto minimal = client_.AnalyzeReachabilityWithResponse(ctx_, "p1", query);
  ASSERT_TRUE(minimal) << minimal.error().Text();
  ASSERT_TRUE(minimal->JSON200) << minimal->Body;
  // A reference into the result, so minimal has to stay alive while m is in use.
  const auto& m = *minimal->JSON200;
  EXPECT_FALSE(m.Return || m.Reason || m.Fault || m.Caveats || m.Undetermined);
  ASSERT_EQ(m.Forward.Hops.size(), 1u);
  EXPECT_EQ(m.Forward.Hops[0].Action.value, "teleport");
  // "teleport" is kept as text but is not a known action. The component type of the same hop still
  // decodes to its enumerator, so the unknown value affects only its own member.
  EXPECT_FALSE(m.Forward.Hops[0].Action.Valid());
  EXPECT_EQ(m.Forward.Hops[0].Component.Type, TenantReachabilityComponentType::kNatGateway);
  EXPECT_FALSE(m.Forward.BlockingHop);
  // The query has no fixed members and is searched by key. Only the presence of the three keys is
  // checked, not their values.
  for (const char* member : {"a", "b", "c"}) EXPECT_NE(m.Query.Find(member), nullptr) << member;

  // The second answer has caveats present but empty, and an empty query. Its blockingHop is 2
  // although the list of hops is empty, so the number has to come through as sent, without being
  // matched against the list. The return path has a verdict of its own, undetermined, beside the
  // overall blocked.
  answer = R"({"caveats":[],"fault":"configuration","reason":"sg_default_deny","undetermined":["dataplane"],
    "forward":{"blockingHop":2,"direction":"forward","hops":[],"verdict":"blocked"},
    "return":{"direction":"return","hops":[],"verdict":"undetermined"},
    "query":{},"summary":"blocked","verdict":"blocked"})";
  // No new handler is needed: the one registered above reads the text just assigned.
  auto blocked = client_.AnalyzeReachabilityWithResponse(ctx_, "p1", query);
  ASSERT_TRUE(blocked && blocked->JSON200);
  const auto& b = *blocked->JSON200;
  // The optionals are dereferenced below, so the test must stop here if one is unset.
  ASSERT_TRUE(b.Caveats && b.Fault && b.Reason && b.Return && b.Undetermined);
  // Set and empty, unlike in the first result, where the same member was unset.
  EXPECT_TRUE(b.Caveats->empty());
  EXPECT_EQ(*b.Reason, ReachabilityBlockReason::kSgDefaultDeny);
  EXPECT_EQ(b.Return->Direction, TenantReachabilityPathDirection::kReturn);
  EXPECT_EQ(b.Forward.BlockingHop, 2);

  // Both calls sent the same query, so the latest request stands for either.
  auto sent = fake_.Requests().back();
  // The exact text shows the enumerators in their wire spelling, such as kInstanceNic as
  // "instance-nic", and the destination without an id key, neither null nor empty.
  EXPECT_EQ(sent.body, R"({"destination":{"kind":"internet"},"protocol":"icmp","source":{"id":"nic-1","kind":"instance-nic"}})");
}

}  // namespace
}  // namespace gen
