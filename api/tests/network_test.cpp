// What is particular to the network operations of the client, without the
// wire: the operations the area holds, query order and escaping, required
// and optional keys of the request bodies, the actions without a body, and
// the enumerations. Against the fake platform over loopback HTTP, the typed
// field that each declared status fills is in network_answers_test.cpp and
// the records in network_records_test.cpp.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/network.gen.h"
#include "api/tests/area_requests.h"

namespace gen {
namespace {

using areatest::BodyOf;
using areatest::kServer;
using areatest::PathOf;
using areatest::QueryOf;

// --- The operations of the area -----------------------------------------

const std::vector<areatest::DescribedOp>& NetworkOperations() {
  // The table is built on the first call and shared by the two tests below. A row gives the
  // operation's name, its method and its path template, with placeholders spelled as in the
  // descriptions, since the text is compared as it stands. Adding or removing an operation means
  // changing a row here and both counts of 70 in the next test.
  static const std::vector<areatest::DescribedOp> ops = {
      // VPCs, default VPC and reserved CIDRs.
      {"CreateDefaultVPC", "POST", "/v1/projects/{projectId}/network/actions/create-default-vpc"},
      {"GetProjectDefaultVPC", "GET", "/v1/projects/{projectId}/network/default-vpc"},
      {"GetProjectReservedCIDRs", "GET", "/v1/projects/{projectId}/network/reserved-cidrs"},
      {"ListVPCs", "GET", "/v1/projects/{projectId}/network/vpcs"},
      {"CreateVPC", "POST", "/v1/projects/{projectId}/network/vpcs"},
      {"DeleteVPC", "DELETE", "/v1/projects/{projectId}/network/vpcs/{vpcId}"},
      {"GetVPC", "GET", "/v1/projects/{projectId}/network/vpcs/{vpcId}"},
      {"UpdateVPC", "PATCH", "/v1/projects/{projectId}/network/vpcs/{vpcId}"},
      {"AssociateVpcCidrBlock", "POST", "/v1/projects/{projectId}/network/vpcs/{vpcId}/actions/associate-cidr-block"},
      {"AssociateVpcDhcpOptions", "POST", "/v1/projects/{projectId}/network/vpcs/{vpcId}/actions/associate-dhcp-options"},
      {"DisassociateVpcCidrBlock", "POST", "/v1/projects/{projectId}/network/vpcs/{vpcId}/actions/disassociate-cidr-block"},
      {"ListVPCServiceEndpoints", "GET", "/v1/projects/{projectId}/network/vpcs/{vpcId}/service-endpoints"},
      // Subnets and security groups.
      {"ListSecurityGroups", "GET", "/v1/projects/{projectId}/network/security-groups"},
      {"CreateSecurityGroup", "POST", "/v1/projects/{projectId}/network/security-groups"},
      {"DeleteSecurityGroup", "DELETE", "/v1/projects/{projectId}/network/security-groups/{securityGroupId}"},
      {"GetSecurityGroup", "GET", "/v1/projects/{projectId}/network/security-groups/{securityGroupId}"},
      {"UpdateSecurityGroup", "PATCH", "/v1/projects/{projectId}/network/security-groups/{securityGroupId}"},
      {"ListSecurityGroupRules", "GET", "/v1/projects/{projectId}/network/security-groups/{securityGroupId}/rules"},
      {"ReplaceSecurityGroupRules", "PUT", "/v1/projects/{projectId}/network/security-groups/{securityGroupId}/rules"},
      {"ListSubnets", "GET", "/v1/projects/{projectId}/network/subnets"},
      {"CreateSubnet", "POST", "/v1/projects/{projectId}/network/subnets"},
      {"DeleteSubnet", "DELETE", "/v1/projects/{projectId}/network/subnets/{subnetId}"},
      {"GetSubnet", "GET", "/v1/projects/{projectId}/network/subnets/{subnetId}"},
      {"UpdateSubnet", "PATCH", "/v1/projects/{projectId}/network/subnets/{subnetId}"},
      // Route tables and DHCP option sets.
      {"ListDhcpOptionSets", "GET", "/v1/projects/{projectId}/network/dhcp-option-sets"},
      {"CreateDhcpOptionSet", "POST", "/v1/projects/{projectId}/network/dhcp-option-sets"},
      {"DeleteDhcpOptionSet", "DELETE", "/v1/projects/{projectId}/network/dhcp-option-sets/{dhcpOptionsId}"},
      {"GetDhcpOptionSet", "GET", "/v1/projects/{projectId}/network/dhcp-option-sets/{dhcpOptionsId}"},
      {"ListRouteTables", "GET", "/v1/projects/{projectId}/network/route-tables"},
      {"CreateRouteTable", "POST", "/v1/projects/{projectId}/network/route-tables"},
      {"DeleteRouteTable", "DELETE", "/v1/projects/{projectId}/network/route-tables/{routeTableId}"},
      {"GetRouteTable", "GET", "/v1/projects/{projectId}/network/route-tables/{routeTableId}"},
      {"UpdateRouteTable", "PATCH", "/v1/projects/{projectId}/network/route-tables/{routeTableId}"},
      {"AssociateRouteTable", "POST", "/v1/projects/{projectId}/network/route-tables/{routeTableId}/actions/associate"},
      {"DisassociateRouteTable", "POST", "/v1/projects/{projectId}/network/route-tables/{routeTableId}/actions/disassociate"},
      {"ListRoutes", "GET", "/v1/projects/{projectId}/network/route-tables/{routeTableId}/routes"},
      {"ReplaceRoutes", "PUT", "/v1/projects/{projectId}/network/route-tables/{routeTableId}/routes"},
      // Floating IPs, floating-IP pools and NAT gateways.
      {"ListFloatingIPPools", "GET", "/v1/network/floating-ip-pools"},
      {"CreateFloatingIPPool", "POST", "/v1/network/floating-ip-pools"},
      {"DeleteFloatingIPPool", "DELETE", "/v1/network/floating-ip-pools/{poolId}"},
      {"GetProjectFipPools", "GET", "/v1/projects/{projectId}/network/fip-pools"},
      {"ListFloatingIPs", "GET", "/v1/projects/{projectId}/network/floating-ips"},
      {"AllocateFloatingIP", "POST", "/v1/projects/{projectId}/network/floating-ips"},
      {"ReleaseFloatingIP", "DELETE", "/v1/projects/{projectId}/network/floating-ips/{floatingIPId}"},
      {"GetFloatingIP", "GET", "/v1/projects/{projectId}/network/floating-ips/{floatingIPId}"},
      {"UpdateFloatingIP", "PATCH", "/v1/projects/{projectId}/network/floating-ips/{floatingIPId}"},
      {"AssociateFloatingIP", "POST", "/v1/projects/{projectId}/network/floating-ips/{floatingIPId}/actions/associate"},
      {"DisassociateFloatingIP", "POST", "/v1/projects/{projectId}/network/floating-ips/{floatingIPId}/actions/disassociate"},
      {"ListNATGateways", "GET", "/v1/projects/{projectId}/network/nat-gateways"},
      {"CreateNATGateway", "POST", "/v1/projects/{projectId}/network/nat-gateways"},
      {"DeleteNATGateway", "DELETE", "/v1/projects/{projectId}/network/nat-gateways/{natGatewayId}"},
      {"GetNATGateway", "GET", "/v1/projects/{projectId}/network/nat-gateways/{natGatewayId}"},
      // Peering connections, flow logs and reachability analysis.
      {"ListFlowLogs", "GET", "/v1/projects/{projectId}/network/flow-logs"},
      {"CreateFlowLog", "POST", "/v1/projects/{projectId}/network/flow-logs"},
      {"DeleteFlowLog", "DELETE", "/v1/projects/{projectId}/network/flow-logs/{flowLogId}"},
      {"GetFlowLog", "GET", "/v1/projects/{projectId}/network/flow-logs/{flowLogId}"},
      {"AnalyzeReachability", "POST", "/v1/projects/{projectId}/network/reachability-analyses"},
      {"ListVpcPeeringConnections", "GET", "/v1/projects/{projectId}/network/vpc-peering-connections"},
      {"CreateVpcPeeringConnection", "POST", "/v1/projects/{projectId}/network/vpc-peering-connections"},
      {"DeleteVpcPeeringConnection", "DELETE", "/v1/projects/{projectId}/network/vpc-peering-connections/{peeringConnectionId}"},
      {"GetVpcPeeringConnection", "GET", "/v1/projects/{projectId}/network/vpc-peering-connections/{peeringConnectionId}"},
      {"AcceptVpcPeeringConnection", "POST", "/v1/projects/{projectId}/network/vpc-peering-connections/{peeringConnectionId}/actions/accept"},
      {"RejectVpcPeeringConnection", "POST", "/v1/projects/{projectId}/network/vpc-peering-connections/{peeringConnectionId}/actions/reject"},
      // Network interfaces.
      {"ListNetworkInterfaces", "GET", "/v1/projects/{projectId}/network/network-interfaces"},
      {"CreateNetworkInterface", "POST", "/v1/projects/{projectId}/network/network-interfaces"},
      {"DeleteNetworkInterface", "DELETE", "/v1/projects/{projectId}/network/network-interfaces/{networkInterfaceId}"},
      {"GetNetworkInterface", "GET", "/v1/projects/{projectId}/network/network-interfaces/{networkInterfaceId}"},
      {"UpdateNetworkInterface", "PATCH", "/v1/projects/{projectId}/network/network-interfaces/{networkInterfaceId}"},
      {"AttachNetworkInterface", "POST", "/v1/projects/{projectId}/network/network-interfaces/{networkInterfaceId}/actions/attach"},
      {"DetachNetworkInterface", "POST", "/v1/projects/{projectId}/network/network-interfaces/{networkInterfaceId}/actions/detach"},
  };
  return ops;
}

TEST(NetworkOperations, AreaHoldsExactlyTheNetworkOperations) {
  // Collecting the rows in a set merges duplicates, so a row pasted twice makes the count below
  // fall short instead of going unnoticed.
  std::set<areatest::DescribedOp> want(NetworkOperations().begin(), NetworkOperations().end());
  // This guards the table itself, so it is fatal: comparing against a list that has lost or
  // repeated a row would only give misleading messages.
  ASSERT_EQ(want.size(), 70u);
  std::set<areatest::DescribedOp> got;
  // The area's operations come keyed by name, with the method first and the path second in the
  // pair. They are rearranged into the record type of the table so that both sides can be looked
  // up in each other.
  for (const auto& [name, op] : areatest::AreaOperations("network")) got.insert({name, op.first, op.second});
  // This one is not fatal, so that when the count is wrong the two loops below still run and name
  // the operations concerned.
  EXPECT_EQ(got.size(), 70u);
  // Both directions are needed. The first loop alone would accept extra operations in the area,
  // and the second alone would accept missing ones.
  for (const auto& op : want) EXPECT_TRUE(got.count(op)) << "missing: " << op.name << " " << op.method << " " << op.path;
  for (const auto& op : got) EXPECT_TRUE(want.count(op)) << "unexpected: " << op.name << " " << op.method << " " << op.path;
}

TEST(NetworkOperations, EveryOneIsInThePlatformsOperationList) {
  const auto platform = areatest::PlatformOperations();
  // An empty list means there is nothing to compare with, and the test is reported as skipped.
  // Going on would report all 70 operations as missing. GTEST_SKIP also returns from the test, so
  // the code below needs no further guard.
  if (platform.empty()) GTEST_SKIP() << "operations.tsv is not beside the descriptions";
  std::set<areatest::DescribedOp> listed;
  for (const auto& [name, op] : platform) {
    listed.insert({name, op.first, op.second});
  }
  // The check runs in one direction only: the network rows must be in the platform's list, while
  // entries of that list which are not in the table are no failure.
  for (const auto& op : NetworkOperations()) EXPECT_TRUE(listed.count(op)) << op.name << " " << op.method << " " << op.path;
}

TEST(NetworkRequests, QueryOrderAndEscaping) {
  // This record has no field set and must give the same empty query as a null pointer. It is
  // declared ahead of the table because its lambda captures by reference and runs only in the loop
  // further down, so the record has to outlive the table's construction.
  const ListVPCsParams no_vpc_params;
  // A row holds a name, a builder, the expected escaped path and the expected query without its
  // question mark. The builders run without a server. The leading /base in the expected paths
  // comes from kServer, which shows that a server address with a path of its own keeps it.
  const areatest::QueryCase cases[] = {
      {"ListVPCs without a record", [] { return NewListVPCsRequest(kServer, "p1", nullptr); },
       "/base/v1/projects/p1/network/vpcs", ""},
      {"ListVPCs with nothing set", [&] { return NewListVPCsRequest(kServer, "p1", &no_vpc_params); },
       "/base/v1/projects/p1/network/vpcs", ""},
      {"ListVPCs limit then page_token",
       [] {
         // The token holds a slash and a space to show query escaping: "t/1 x" becomes t%2F1+x. A
         // space is written as + in the query, whereas in the path rows near the end of the table
         // it becomes %20.
         ListVPCsParams p{.Limit = 10, .PageToken = "t/1 x"};
         return NewListVPCsRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/network/vpcs", "limit=10&page_token=t%2F1+x"},
      {"GetProjectReservedCIDRs all three",
       [] {
         // The keys follow the order of the record's fields, which C++ also demands of designated
         // initializers. Sorting by name would put count first, so this row would catch a builder
         // that sorts.
         GetProjectReservedCIDRsParams p{.SuggestSize = 24, .Supernet = "10.0.0.0/8", .Count = 3};
         return NewGetProjectReservedCIDRsRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/network/reserved-cidrs", "suggestSize=24&supernet=10.0.0.0%2F8&count=3"},
      {"GetProjectReservedCIDRs count alone",
       [] {
         // With the first two fields unset, the query must start directly at count, without a
         // leading ampersand or empty keys for the others.
         GetProjectReservedCIDRsParams p{.Count = 2};
         return NewGetProjectReservedCIDRsRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/network/reserved-cidrs", "count=2"},
      {"DeleteVPC force false",
       [] {
         // A flag that is set to false is still sent. Together with the next two rows this
         // separates three inputs: false gives force=false, while an unset flag and a null record
         // both give no query at all.
         DeleteVPCParams p{.Force = false};
         return NewDeleteVPCRequest(kServer, "p1", "vpc-1", &p);
       },
       "/base/v1/projects/p1/network/vpcs/vpc-1", "force=false"},
      {"DeleteVPC force unset",
       [] {
         DeleteVPCParams p;
         return NewDeleteVPCRequest(kServer, "p1", "vpc-1", &p);
       },
       "/base/v1/projects/p1/network/vpcs/vpc-1", ""},
      {"DeleteVPC without a record", [] { return NewDeleteVPCRequest(kServer, "p1", "vpc-1", nullptr); },
       "/base/v1/projects/p1/network/vpcs/vpc-1", ""},
      {"UpdateVPC force before the body",
       [] {
         // This operation has both a parameter record and a body. The flag has to end up in the
         // query; the table looks at the URL alone, and the bodies are covered by a later test.
         UpdateVPCParams p{.Force = true};
         return NewUpdateVPCRequest(kServer, "p1", "vpc-1", &p, UpdateVPCRequest{});
       },
       "/base/v1/projects/p1/network/vpcs/vpc-1", "force=true"},
      {"ListSubnets vpcId, limit, page_token",
       [] {
         // The filter comes before the paging keys, and the number is written in plain decimal.
         // The other lists with a vpcId filter follow the same pattern.
         ListSubnetsParams p{.VpcId = "vpc-1", .Limit = 5, .PageToken = "abc"};
         return NewListSubnetsRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/network/subnets", "vpcId=vpc-1&limit=5&page_token=abc"},
      {"ListSecurityGroups limit, page_token",
       [] {
         ListSecurityGroupsParams p{.Limit = 5, .PageToken = "abc"};
         return NewListSecurityGroupsRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/network/security-groups", "limit=5&page_token=abc"},
      {"DeleteSubnet force false",
       [] {
         DeleteSubnetParams p{.Force = false};
         return NewDeleteSubnetRequest(kServer, "p1", "subnet-1", &p);
       },
       "/base/v1/projects/p1/network/subnets/subnet-1", "force=false"},
      {"DeleteSecurityGroup force unset",
       [] {
         DeleteSecurityGroupParams p;
         return NewDeleteSecurityGroupRequest(kServer, "p1", "sg-1", &p);
       },
       "/base/v1/projects/p1/network/security-groups/sg-1", ""},
      {"ListRouteTables vpcId alone",
       [] {
         ListRouteTablesParams p{.VpcId = "vpc-1"};
         return NewListRouteTablesRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/network/route-tables", "vpcId=vpc-1"},
      {"ListRoutes page_token alone",
       [] {
         // A later page can be asked for without a limit, so the token must be able to stand alone
         // as the first key.
         ListRoutesParams p{.PageToken = "abc"};
         return NewListRoutesRequest(kServer, "p1", "rtb-1", &p);
       },
       "/base/v1/projects/p1/network/route-tables/rtb-1/routes", "page_token=abc"},
      {"ListRoutes limit before page_token",
       [] {
         ListRoutesParams p{.Limit = 7, .PageToken = "abc"};
         return NewListRoutesRequest(kServer, "p1", "rtb-1", &p);
       },
       "/base/v1/projects/p1/network/route-tables/rtb-1/routes", "limit=7&page_token=abc"},
      {"ListFloatingIPPools region absent",
       [] {
         // The pool operations take no project argument, and their path goes from /v1 straight to
         // /network. The unset region leaves the query empty and does not send region= with no
         // value.
         ListFloatingIPPoolsParams p;
         return NewListFloatingIPPoolsRequest(kServer, &p);
       },
       "/base/v1/network/floating-ip-pools", ""},
      {"ListFloatingIPPools region",
       [] {
         ListFloatingIPPoolsParams p{.Region = "eu-1"};
         return NewListFloatingIPPoolsRequest(kServer, &p);
       },
       "/base/v1/network/floating-ip-pools", "region=eu-1"},
      {"ListFloatingIPs region, limit, page_token",
       [] {
         ListFloatingIPsParams p{.Region = "eu-1", .Limit = 2, .PageToken = "abc"};
         return NewListFloatingIPsRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/network/floating-ips", "region=eu-1&limit=2&page_token=abc"},
      {"ListNATGateways vpcId alone",
       [] {
         ListNATGatewaysParams p{.VpcId = "vpc-1"};
         return NewListNATGatewaysRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/network/nat-gateways", "vpcId=vpc-1"},
      {"ListFlowLogs vpcId, limit, page_token",
       [] {
         ListFlowLogsParams p{.VpcId = "vpc-1", .Limit = 3, .PageToken = "abc"};
         return NewListFlowLogsRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/network/flow-logs", "vpcId=vpc-1&limit=3&page_token=abc"},
      {"ListFlowLogs with nothing set",
       [] {
         ListFlowLogsParams p;
         return NewListFlowLogsRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/network/flow-logs", ""},
      {"ListVpcPeeringConnections vpcId, limit, page_token",
       [] {
         ListVpcPeeringConnectionsParams p{.VpcId = "vpc-1", .Limit = 3, .PageToken = "abc"};
         return NewListVpcPeeringConnectionsRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/network/vpc-peering-connections", "vpcId=vpc-1&limit=3&page_token=abc"},
      {"ListNetworkInterfaces all five in order",
       [] {
         // Five fields are set at once, with a different value for each key, so that two swapped
         // keys or two swapped values would show in the compared string.
         ListNetworkInterfacesParams p{.SubnetId = "subnet-1", .InstanceId = "i-1", .SecurityGroupId = "sg-1", .Limit = 4, .PageToken = "t"};
         return NewListNetworkInterfacesRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/network/network-interfaces", "subnetId=subnet-1&instanceId=i-1&securityGroupId=sg-1&limit=4&page_token=t"},
      {"path parameters are one escaped segment each", [] { return NewGetVPCRequest(kServer, "p 1", "vpc/../x"); },
       "/base/v1/projects/p%201/network/vpcs/vpc%2F..%2Fx", ""},
      {"a path parameter of .. stays in its segment", [] { return NewGetSubnetRequest(kServer, "p1", ".."); },
       "/base/v1/projects/p1/network/subnets/%2E%2E", ""},
      {"the global pools lie outside any project", [] { return NewDeleteFloatingIPPoolRequest(kServer, "pool 1"); },
       "/base/v1/network/floating-ip-pools/pool%201", ""},
      {"the floating IP's id is the second segment",
       [] { return NewAssociateFloatingIPRequest(kServer, "p1", "fip-1", AssociateFloatingIPRequest{}); },
       "/base/v1/projects/p1/network/floating-ips/fip-1/actions/associate", ""},
  };
  // The last rows of the table deal with path parameters. A slash inside an id is escaped, so
  // "vpc/../x" stays one segment as vpc%2F..%2Fx. An id that is just ".." is written %2E%2E,
  // because unescaped it would be a dot segment, which URL handling may resolve by dropping the
  // segment before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = c.build();
    // A builder that returns an error ends the whole test here, since there is no URL to look at;
    // the rows after it are then not run. Wrong paths or queries are only recorded, and the loop
    // goes on.
    ASSERT_TRUE(request) << request.error().Text();
    EXPECT_EQ(PathOf(request->url), c.path);
    EXPECT_EQ(QueryOf(request->url), c.query);
  }
}

// --- Request bodies -----------------------------------------------------

SecurityGroupRule IcmpFromAnywhere() {
  // Both ports are left unset on purpose. The row that uses this rule expects neither fromPort nor
  // toPort in the JSON, which differs from a port that is set to 0.
  SecurityGroupRule rule;
  rule.Direction = SecurityGroupRuleDirection::kIngress;
  rule.Protocol = SecurityGroupRuleProtocol::kIcmp;
  rule.Source = {.Type = SecurityGroupRuleSourceType::kCidr, .Value = "0.0.0.0/0"};
  return rule;
}

TEST(NetworkRequests, RequiredKeysAlwaysOptionalKeysWhenSet) {
  // The bodies are compared as exact text, so key order and spacing count as well as content; the
  // keys appear in alphabetical order. Rows built from an empty record show which keys are
  // required: CreateVPC still writes name as an empty string, while AssociateVpcDhcpOptions writes
  // {} because its id is optional.
  const areatest::BodyCase cases[] = {
      // VPCs.
      {"CreateVPC carries an empty name", [] { return NewCreateVPCRequest(kServer, "p1", CreateVPCRequest{}); }, "POST",
       R"({"name":""})"},
      {"CreateVPC carries internetGateway false",
       [] { return NewCreateVPCRequest(kServer, "p1", CreateVPCRequest{.InternetGateway = false, .Name = "a"}); }, "POST",
       R"({"internetGateway":false,"name":"a"})"},
      {"UpdateVPC with an empty tag map",
       [] { return NewUpdateVPCRequest(kServer, "p1", "vpc-1", nullptr, UpdateVPCRequest{.Tags = Tags::Empty()}); }, "PATCH",
       R"({"tags":{}})"},
      {"AssociateVpcCidrBlock carries an empty block",
       [] { return NewAssociateVpcCidrBlockRequest(kServer, "p1", "vpc-1", AssociateVpcCidrBlockRequest{}); }, "POST",
       R"({"cidrBlock":""})"},
      {"AssociateVpcDhcpOptions with the id absent",
       [] { return NewAssociateVpcDhcpOptionsRequest(kServer, "p1", "vpc-1", AssociateVpcDhcpOptionsRequest{}); }, "POST",
       R"({})"},
      {"AssociateVpcDhcpOptions back to the built-in options",
       [] {
         // Setting the id to an empty string is not the same as leaving it out. The row before
         // sends {}, and this one sends the key with "", so the optional must be tested for
         // presence and not for emptiness.
         return NewAssociateVpcDhcpOptionsRequest(kServer, "p1", "vpc-1", AssociateVpcDhcpOptionsRequest{.DhcpOptionsId = ""});
       },
       "POST", R"({"dhcpOptionsId":""})"},
      // Subnets and security groups.
      {"ReplaceSecurityGroupRules clearing the set sends an empty array",
       [] {
         // Empty() gives a list that was set and has no elements, written as []. The next row
         // passes a list that was never set, which is written as null. Code that wants to clear
         // the rules has to use the first form.
         return NewReplaceSecurityGroupRulesRequest(kServer, "p1", "sg-1",
                                                    SecurityGroupRuleList{.Rules = List<SecurityGroupRule>::Empty()});
       },
       "PUT", R"({"rules":[]})"},
      {"ReplaceSecurityGroupRules with a list never set writes null",
       [] { return NewReplaceSecurityGroupRulesRequest(kServer, "p1", "sg-1", SecurityGroupRuleList{}); }, "PUT",
       R"({"rules":null})"},
      {"an icmp rule without ports sends neither port",
       [] { return NewReplaceSecurityGroupRulesRequest(kServer, "p1", "sg-1", SecurityGroupRuleList{.Rules = {IcmpFromAnywhere()}}); },
       "PUT", R"({"rules":[{"direction":"ingress","protocol":"icmp","source":{"type":"cidr","value":"0.0.0.0/0"}}]})"},
      {"a rule from port 0 sends the 0; an empty source sends both keys",
       [] {
         // Port 0 is a set value and must be written; a builder that tests the number itself would
         // drop it. The source is not given here, but it is a required member, so it goes out as
         // an object whose two required keys are both empty strings.
         SecurityGroupRule rule{.Direction = SecurityGroupRuleDirection::kEgress, .FromPort = 0,
                                .Protocol = SecurityGroupRuleProtocol::kTcp, .ToPort = 65535};
         return NewReplaceSecurityGroupRulesRequest(kServer, "p1", "sg-1", SecurityGroupRuleList{.Rules = {rule}});
       },
       "PUT", R"({"rules":[{"direction":"egress","fromPort":0,"protocol":"tcp","source":{"type":"","value":""},"toPort":65535}]})"},
      {"CreateSubnet with name and vpcId alone, both empty",
       [] { return NewCreateSubnetRequest(kServer, "p1", CreateSubnetRequest{}); }, "POST", R"({"name":"","vpcId":""})"},
      {"CreateSecurityGroup with defaultEgressAllow false",
       [] {
         // A false flag has to reach the wire, because the next row shows that an absent flag
         // sends no key at all. Merging the two would take the caller's explicit refusal out of
         // the request.
         return NewCreateSecurityGroupRequest(kServer, "p1", CreateSecurityGroupRequest{.DefaultEgressAllow = false, .Name = "sg"});
       },
       "POST", R"({"defaultEgressAllow":false,"name":"sg"})"},
      {"CreateSecurityGroup with defaultEgressAllow absent",
       [] { return NewCreateSecurityGroupRequest(kServer, "p1", CreateSecurityGroupRequest{.Name = "sg"}); }, "POST",
       R"({"name":"sg"})"},
      // Route tables and DHCP option sets.
      {"ReplaceRoutes removing every route sends an empty array and no token",
       [] { return NewReplaceRoutesRequest(kServer, "p1", "rtb-1", RouteList{.Items = List<Route>::Empty()}); }, "PUT",
       R"({"items":[]})"},
      {"ReplaceRoutes sends targetId and state only when set",
       [] {
         // The two routes sit in one list so that the choice is seen to be made per element: the
         // first has neither state nor targetId and writes two keys, the second has both and
         // writes four. No page token is set, and so the body contains items alone.
         RouteList routes{.Items = {
                              Route{.DestinationCidr = "0.0.0.0/0", .TargetType = RouteTargetType::kInternetGateway},
                              Route{.DestinationCidr = "10.9.0.0/16", .State = RouteState::kActive, .TargetId = "pcx-1",
                                    .TargetType = RouteTargetType::kVpcPeering},
                          }};
         return NewReplaceRoutesRequest(kServer, "p1", "rtb-1", routes);
       },
       "PUT",
       R"({"items":[{"destinationCidr":"0.0.0.0/0","targetType":"internetGateway"},)"
       R"({"destinationCidr":"10.9.0.0/16","state":"active","targetId":"pcx-1","targetType":"vpcPeering"}]})"},
      {"UpdateRouteTable with neither field", [] { return NewUpdateRouteTableRequest(kServer, "p1", "rtb-1", UpdateRouteTableRequest{}); },
       "PATCH", R"({})"},
      {"CreateRouteTable carries an empty vpcId", [] { return NewCreateRouteTableRequest(kServer, "p1", CreateRouteTableRequest{}); },
       "POST", R"({"vpcId":""})"},
      {"AssociateRouteTable carries an empty subnetId",
       [] { return NewAssociateRouteTableRequest(kServer, "p1", "rtb-1", AssociateRouteTableRequest{}); }, "POST",
       R"({"subnetId":""})"},
      {"DisassociateRouteTable carries an empty subnetId",
       [] { return NewDisassociateRouteTableRequest(kServer, "p1", "rtb-1", DisassociateRouteTableRequest{}); }, "POST",
       R"({"subnetId":""})"},
      {"CreateDhcpOptionSet with nothing set", [] { return NewCreateDhcpOptionSetRequest(kServer, "p1", CreateDhcpOptionSetRequest{}); },
       "POST", R"({})"},
      // Floating IPs, pools and NAT gateways.
      {"AllocateFloatingIP with neither region nor tags",
       [] { return NewAllocateFloatingIPRequest(kServer, "p1", AllocateFloatingIPRequest{}); }, "POST", R"({})"},
      {"UpdateFloatingIP with tags absent", [] { return NewUpdateFloatingIPRequest(kServer, "p1", "fip-1", UpdateFloatingIPRequest{}); },
       "PATCH", R"({})"},
      {"UpdateFloatingIP with an empty tag map",
       [] { return NewUpdateFloatingIPRequest(kServer, "p1", "fip-1", UpdateFloatingIPRequest{.Tags = Tags::Empty()}); }, "PATCH",
       R"({"tags":{}})"},
      {"AssociateFloatingIP carries an empty nicId",
       [] { return NewAssociateFloatingIPRequest(kServer, "p1", "fip-1", AssociateFloatingIPRequest{}); }, "POST", R"({"nicId":""})"},
      {"CreateFloatingIPPool carries an empty cidr",
       [] { return NewCreateFloatingIPPoolRequest(kServer, CreateFloatingIPPoolRequest{}); }, "POST", R"({"cidr":""})"},
      {"CreateNATGateway carries its three required keys",
       [] { return NewCreateNATGatewayRequest(kServer, "p1", CreateNATGatewayRequest{}); }, "POST",
       R"({"floatingIPId":"","subnetId":"","vpcId":""})"},
      // Flow logs, reachability and peering.
      {"CreateFlowLog without tags and trafficType",
       [] {
         // The traffic type is left unset and its key is missing from the body, as is the key for
         // tags. The next row sets the type, and it then appears after resourceType.
         return NewCreateFlowLogRequest(kServer, "p1",
                                        CreateFlowLogRequest{.LogGroupId = "lg-1", .ResourceId = "vpc-1",
                                                             .ResourceType = CreateFlowLogRequestResourceType::kVpc});
       },
       "POST", R"({"logGroupId":"lg-1","resourceId":"vpc-1","resourceType":"vpc"})"},
      {"CreateFlowLog with trafficType",
       [] {
         return NewCreateFlowLogRequest(kServer, "p1",
                                        CreateFlowLogRequest{.LogGroupId = "lg-1", .ResourceId = "nic-1",
                                                             .ResourceType = CreateFlowLogRequestResourceType::kNetworkInterface,
                                                             .TrafficType = CreateFlowLogRequestTrafficType::kReject});
       },
       "POST", R"({"logGroupId":"lg-1","resourceId":"nic-1","resourceType":"networkInterface","trafficType":"reject"})"},
      {"AnalyzeReachability without a port; an endpoint with kind alone",
       [] {
         // Omission also works inside nested records. The destination has a kind only and writes
         // one key, the source has an id and a kind and writes two, and the unset port leaves no
         // trace between destination and protocol.
         return NewAnalyzeReachabilityRequest(
             kServer, "p1",
             ReachabilityAnalysisRequest{.Destination = {.Kind = ReachabilityEndpointSpecKind::kInternet},
                                         .Protocol = ReachabilityAnalysisRequestProtocol::kTcp,
                                         .Source = {.Id = "nic-1", .Kind = ReachabilityEndpointSpecKind::kInstanceNic}});
       },
       "POST", R"({"destination":{"kind":"internet"},"protocol":"tcp","source":{"id":"nic-1","kind":"instance-nic"}})"},
      {"AnalyzeReachability with port 0 and an endpoint with both address and id",
       [] {
         // As with the rule ports, 0 is sent because it was set. The destination has both an
         // address and an id; the builder sends both and does not choose between them or check
         // them against the kind.
         return NewAnalyzeReachabilityRequest(
             kServer, "p1",
             ReachabilityAnalysisRequest{.Destination = {.Address = "10.0.0.5", .Id = "nic-2", .Kind = ReachabilityEndpointSpecKind::kAddress},
                                         .Port = 0,
                                         .Protocol = ReachabilityAnalysisRequestProtocol::kUdp,
                                         .Source = {.Kind = ReachabilityEndpointSpecKind::kInternet}});
       },
       "POST",
       R"({"destination":{"address":"10.0.0.5","id":"nic-2","kind":"address"},"port":0,"protocol":"udp","source":{"kind":"internet"}})"},
      {"AnalyzeReachability sends values outside the enumerations unchanged",
       [] {
         // The enumeration fields accept plain strings, and the builder does not check them.
         // "INTERNET" keeps its capitals and "sctp" goes out although it is not a known protocol,
         // so a caller who wants a check has to call Valid() before sending.
         return NewAnalyzeReachabilityRequest(kServer, "p1",
                                              ReachabilityAnalysisRequest{.Destination = {.Kind = "INTERNET"},
                                                                          .Port = 8,
                                                                          .Protocol = "sctp",
                                                                          .Source = {.Kind = "internet"}});
       },
       "POST", R"({"destination":{"kind":"INTERNET"},"port":8,"protocol":"sctp","source":{"kind":"internet"}})"},
      {"CreateVpcPeeringConnection carries both VPCs",
       [] { return NewCreateVpcPeeringConnectionRequest(kServer, "p1", CreateVpcPeeringConnectionRequest{}); }, "POST",
       R"({"accepterVpcId":"","requesterVpcId":""})"},
      // Network interfaces.
      {"UpdateNetworkInterface with an empty security-group list",
       [] {
         // An empty list that was set is sent as [], which a patch can tell apart from a request
         // that does not mention the security groups.
         return NewUpdateNetworkInterfaceRequest(kServer, "p1", "nic-1",
                                                 UpdateNetworkInterfaceRequest{.SecurityGroupIds = List<std::string>::Empty()});
       },
       "PATCH", R"({"securityGroupIds":[]})"},
      {"CreateNetworkInterface with sourceDestCheck false",
       [] { return NewCreateNetworkInterfaceRequest(kServer, "p1", CreateNetworkInterfaceRequest{.SourceDestCheck = false}); }, "POST",
       R"({"name":"","sourceDestCheck":false,"subnetId":""})"},
      {"AttachNetworkInterface without deviceIndex",
       [] { return NewAttachNetworkInterfaceRequest(kServer, "p1", "nic-1", AttachNetworkInterfaceRequest{.InstanceId = "i-1"}); },
       "POST", R"({"instanceId":"i-1"})"},
      {"AttachNetworkInterface at device index 0",
       [] {
         // Index 0 is sent because the field is set, while the row before leaves it unset and
         // sends instanceId alone. The builder does not fill in an index of its own.
         return NewAttachNetworkInterfaceRequest(kServer, "p1", "nic-1", AttachNetworkInterfaceRequest{.DeviceIndex = 0, .InstanceId = "i-1"});
       },
       "POST", R"({"deviceIndex":0,"instanceId":"i-1"})"},
  };
  for (const auto& c : cases) {
    // The rows share one loop, so the trace is what ties a failure message to its case.
    SCOPED_TRACE(c.name);
    auto request = c.build();
    ASSERT_TRUE(request) << request.error().Text();
    EXPECT_EQ(request->method, c.method);
    // The content type is checked on each row, even where the body is just {}: an empty object is
    // still a JSON body, unlike the requests without any body tested further down.
    EXPECT_EQ(request->header.Get("Content-Type"), "application/json");
    EXPECT_EQ(BodyOf(*request), c.body);
  }
}

TEST(NetworkRequests, CidrBlockAssociationAndDisassociationSendTheSameBytes) {
  // One record is passed to both builders, so a difference in the bytes could only come from the
  // builders themselves.
  const AssociateVpcCidrBlockRequest block{.CidrBlock = "10.1.0.0/16"};
  auto add = NewAssociateVpcCidrBlockRequest(kServer, "p1", "vpc-1", block);
  auto remove = NewDisassociateVpcCidrBlockRequest(kServer, "p1", "vpc-1", block);
  ASSERT_TRUE(add && remove);
  EXPECT_EQ(BodyOf(*add), R"({"cidrBlock":"10.1.0.0/16"})");
  // The first comparison pins the bytes of one request and this one carries them over to the
  // other. As the bodies and the record type are the same, the path alone tells the platform
  // whether to add or remove the block, which is why both paths are checked next.
  EXPECT_EQ(BodyOf(*add), BodyOf(*remove));
  EXPECT_EQ(PathOf(add->url), "/base/v1/projects/p1/network/vpcs/vpc-1/actions/associate-cidr-block");
  EXPECT_EQ(PathOf(remove->url), "/base/v1/projects/p1/network/vpcs/vpc-1/actions/disassociate-cidr-block");
}

TEST(NetworkRequests, ActionsAndDeletesWithoutABodySendNoContentType) {
  // This table needs its own row type because it checks the method and the absence of a body,
  // where the body table above expects JSON text for each row.
  struct BodilessCase {
    const char* name;
    // The lambdas in the table have distinct types; std::function gives them a common one, and the
    // loop can call them alike.
    std::function<base::Result<base::http::Request>()> build;
    std::string method;
  };
  // The mix is deliberate in its methods: a POST appears here next to DELETE, so the absence of a
  // body has to follow from the operation and cannot be derived from the method.
  const BodilessCase cases[] = {
      {"CreateDefaultVPC", [] { return NewCreateDefaultVPCRequest(kServer, "p1"); }, "POST"},
      {"DeleteVPC", [] { return NewDeleteVPCRequest(kServer, "p1", "vpc-1", nullptr); }, "DELETE"},
      {"DeleteRouteTable", [] { return NewDeleteRouteTableRequest(kServer, "p1", "rtb-1"); }, "DELETE"},
      {"DisassociateFloatingIP", [] { return NewDisassociateFloatingIPRequest(kServer, "p1", "fip-1"); }, "POST"},
      {"AcceptVpcPeeringConnection", [] { return NewAcceptVpcPeeringConnectionRequest(kServer, "p1", "pcx-1"); }, "POST"},
      {"RejectVpcPeeringConnection", [] { return NewRejectVpcPeeringConnectionRequest(kServer, "p1", "pcx-1"); }, "POST"},
      {"DetachNetworkInterface", [] { return NewDetachNetworkInterfaceRequest(kServer, "p1", "nic-1"); }, "POST"},
  };
  for (const auto& [name, build, method] : cases) {
    SCOPED_TRACE(name);
    auto request = build();
    ASSERT_TRUE(request) << request.error().Text();
    EXPECT_EQ(request->method, method);
    // The body pointer must be null, which is stricter than a body of zero length.
    EXPECT_EQ(request->body, nullptr);
    // Has() asks whether the header is present at all, so a Content-Type with an empty value would
    // fail here too. Comparing the header's text with an empty string might not notice that.
    EXPECT_FALSE(request->header.Has("Content-Type"));
  }
}

TEST(NetworkModels, ValidKnowsEveryValueAndNothingElse) {
  // All the accepted spellings are listed one by one, and the value is printed on failure, so a
  // spelling lost from Valid() is named directly. A value newly added to the enumeration does not
  // fail this loop; it has to be added here by hand.
  for (std::string_view v : {"vpc", "subnet", "address", "internet", "platform", "floating-ip", "nat-gateway", "route-table",
                             "vpc-peering", "load-balancer", "security-group", "internet-gateway", "service-endpoint",
                             "network-interface", "client-vpn-endpoint"}) {
    // Building the wrapper from text does not reject anything; the knowledge of the enumeration
    // sits in Valid() alone. This is what lets the decoder keep unknown values.
    EXPECT_TRUE(TenantReachabilityComponentType(v).Valid()) << v;
  }
  // Spelling differs between enumerations that name the same thing. This type knows
  // "network-interface" and rejects "networkInterface", while the flow-log resource type checked
  // below does the reverse, so a value must not be copied from one to the other.
  EXPECT_FALSE(TenantReachabilityComponentType("networkInterface").Valid());
  for (std::string_view v : {"tcp", "udp", "icmp"}) EXPECT_TRUE(ReachabilityAnalysisRequestProtocol(v).Valid()) << v;
  // "all" is a protocol of security group rules but not of this analysis, "TCP" shows that case
  // matters, and the empty string, which is what an unset value holds, does not count as valid.
  for (std::string_view v : {"all", "TCP", ""}) EXPECT_FALSE(ReachabilityAnalysisRequestProtocol(v).Valid()) << v;
  EXPECT_TRUE(FlowLogResourceType("networkInterface").Valid());
  EXPECT_FALSE(FlowLogResourceType("network-interface").Valid());
  // The next few checks take one value from each of several enumerations, chosen for their
  // different styles: camel case for route targets, hyphens for peering states and address kinds,
  // underscores for block reasons. No common rule converts between them.
  EXPECT_TRUE(RouteTargetType("natGateway").Valid());
  EXPECT_TRUE(VpcPeeringConnectionState("pending-acceptance").Valid());
  EXPECT_TRUE(NetworkAddressMapEntryKind("reserved-infra").Valid());
  EXPECT_TRUE(ReachabilityBlockReason("sg_default_deny").Valid());
  EXPECT_FALSE(SecurityGroupRuleSourceType("securityGroup").Valid());
}

}  // namespace
}  // namespace gen
