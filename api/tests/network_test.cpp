// What is particular to the network operations of the client: the
// operations the area holds, query order and escaping, required and
// optional keys of the request bodies, the actions without a body, and the
// typed field that each declared status fills, the latter against the fake
// platform over loopback HTTP.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/network.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

using areatest::BodyOf;
using areatest::kServer;
using areatest::PathOf;
using areatest::QueryOf;

// --- The operations of the area -----------------------------------------

const std::vector<areatest::DescribedOp>& NetworkOperations() {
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
  std::set<areatest::DescribedOp> want(NetworkOperations().begin(), NetworkOperations().end());
  ASSERT_EQ(want.size(), 70u);
  std::set<areatest::DescribedOp> got;
  for (const auto& [name, op] : areatest::AreaOperations("network")) got.insert({name, op.first, op.second});
  EXPECT_EQ(got.size(), 70u);
  for (const auto& op : want) EXPECT_TRUE(got.count(op)) << "missing: " << op.name << " " << op.method << " " << op.path;
  for (const auto& op : got) EXPECT_TRUE(want.count(op)) << "unexpected: " << op.name << " " << op.method << " " << op.path;
}

TEST(NetworkOperations, EveryOneIsInThePlatformsOperationList) {
  const auto platform = areatest::PlatformOperations();
  if (platform.empty()) GTEST_SKIP() << "operations.tsv is not beside the descriptions";
  std::set<areatest::DescribedOp> listed;
  for (const auto& [name, op] : platform) {
    listed.insert({name, op.first, op.second});
  }
  for (const auto& op : NetworkOperations()) EXPECT_TRUE(listed.count(op)) << op.name << " " << op.method << " " << op.path;
}

// --- Query strings and path escaping ------------------------------------

TEST(NetworkRequests, QueryOrderAndEscaping) {
  const ListVPCsParams no_vpc_params;
  const areatest::QueryCase cases[] = {
      {"ListVPCs without a record", [] { return NewListVPCsRequest(kServer, "p1", nullptr); },
       "/base/v1/projects/p1/network/vpcs", ""},
      {"ListVPCs with nothing set", [&] { return NewListVPCsRequest(kServer, "p1", &no_vpc_params); },
       "/base/v1/projects/p1/network/vpcs", ""},
      {"ListVPCs limit then page_token",
       [] {
         ListVPCsParams p{.Limit = 10, .PageToken = "t/1 x"};
         return NewListVPCsRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/network/vpcs", "limit=10&page_token=t%2F1+x"},
      {"GetProjectReservedCIDRs all three",
       [] {
         GetProjectReservedCIDRsParams p{.SuggestSize = 24, .Supernet = "10.0.0.0/8", .Count = 3};
         return NewGetProjectReservedCIDRsRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/network/reserved-cidrs", "suggestSize=24&supernet=10.0.0.0%2F8&count=3"},
      {"GetProjectReservedCIDRs count alone",
       [] {
         GetProjectReservedCIDRsParams p{.Count = 2};
         return NewGetProjectReservedCIDRsRequest(kServer, "p1", &p);
       },
       "/base/v1/projects/p1/network/reserved-cidrs", "count=2"},
      {"DeleteVPC force false",
       [] {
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
         UpdateVPCParams p{.Force = true};
         return NewUpdateVPCRequest(kServer, "p1", "vpc-1", &p, UpdateVPCRequest{});
       },
       "/base/v1/projects/p1/network/vpcs/vpc-1", "force=true"},
      {"ListSubnets vpcId, limit, page_token",
       [] {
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = c.build();
    ASSERT_TRUE(request) << request.error().Text();
    EXPECT_EQ(PathOf(request->url), c.path);
    EXPECT_EQ(QueryOf(request->url), c.query);
  }
}

// --- Request bodies -----------------------------------------------------

SecurityGroupRule IcmpFromAnywhere() {
  SecurityGroupRule rule;
  rule.Direction = SecurityGroupRuleDirection::kIngress;
  rule.Protocol = SecurityGroupRuleProtocol::kIcmp;
  rule.Source = {.Type = SecurityGroupRuleSourceType::kCidr, .Value = "0.0.0.0/0"};
  return rule;
}

TEST(NetworkRequests, RequiredKeysAlwaysOptionalKeysWhenSet) {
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
         return NewAssociateVpcDhcpOptionsRequest(kServer, "p1", "vpc-1", AssociateVpcDhcpOptionsRequest{.DhcpOptionsId = ""});
       },
       "POST", R"({"dhcpOptionsId":""})"},
      // Subnets and security groups.
      {"ReplaceSecurityGroupRules clearing the set sends an empty array",
       [] {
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
         SecurityGroupRule rule{.Direction = SecurityGroupRuleDirection::kEgress, .FromPort = 0,
                                .Protocol = SecurityGroupRuleProtocol::kTcp, .ToPort = 65535};
         return NewReplaceSecurityGroupRulesRequest(kServer, "p1", "sg-1", SecurityGroupRuleList{.Rules = {rule}});
       },
       "PUT", R"({"rules":[{"direction":"egress","fromPort":0,"protocol":"tcp","source":{"type":"","value":""},"toPort":65535}]})"},
      {"CreateSubnet with name and vpcId alone, both empty",
       [] { return NewCreateSubnetRequest(kServer, "p1", CreateSubnetRequest{}); }, "POST", R"({"name":"","vpcId":""})"},
      {"CreateSecurityGroup with defaultEgressAllow false",
       [] {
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
         return NewAnalyzeReachabilityRequest(
             kServer, "p1",
             ReachabilityAnalysisRequest{.Destination = {.Kind = ReachabilityEndpointSpecKind::kInternet},
                                         .Protocol = ReachabilityAnalysisRequestProtocol::kTcp,
                                         .Source = {.Id = "nic-1", .Kind = ReachabilityEndpointSpecKind::kInstanceNic}});
       },
       "POST", R"({"destination":{"kind":"internet"},"protocol":"tcp","source":{"id":"nic-1","kind":"instance-nic"}})"},
      {"AnalyzeReachability with port 0 and an endpoint with both address and id",
       [] {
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
         return NewAttachNetworkInterfaceRequest(kServer, "p1", "nic-1", AttachNetworkInterfaceRequest{.DeviceIndex = 0, .InstanceId = "i-1"});
       },
       "POST", R"({"deviceIndex":0,"instanceId":"i-1"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = c.build();
    ASSERT_TRUE(request) << request.error().Text();
    EXPECT_EQ(request->method, c.method);
    EXPECT_EQ(request->header.Get("Content-Type"), "application/json");
    EXPECT_EQ(BodyOf(*request), c.body);
  }
}

TEST(NetworkRequests, CidrBlockAssociationAndDisassociationSendTheSameBytes) {
  const AssociateVpcCidrBlockRequest block{.CidrBlock = "10.1.0.0/16"};
  auto add = NewAssociateVpcCidrBlockRequest(kServer, "p1", "vpc-1", block);
  auto remove = NewDisassociateVpcCidrBlockRequest(kServer, "p1", "vpc-1", block);
  ASSERT_TRUE(add && remove);
  EXPECT_EQ(BodyOf(*add), R"({"cidrBlock":"10.1.0.0/16"})");
  EXPECT_EQ(BodyOf(*add), BodyOf(*remove));
  EXPECT_EQ(PathOf(add->url), "/base/v1/projects/p1/network/vpcs/vpc-1/actions/associate-cidr-block");
  EXPECT_EQ(PathOf(remove->url), "/base/v1/projects/p1/network/vpcs/vpc-1/actions/disassociate-cidr-block");
}

TEST(NetworkRequests, ActionsAndDeletesWithoutABodySendNoContentType) {
  struct BodilessCase {
    const char* name;
    std::function<base::Result<base::http::Request>()> build;
    std::string method;
  };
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
    EXPECT_EQ(request->body, nullptr);
    EXPECT_FALSE(request->header.Has("Content-Type"));
  }
}

TEST(NetworkModels, ValidKnowsEveryValueAndNothingElse) {
  for (std::string_view v : {"vpc", "subnet", "address", "internet", "platform", "floating-ip", "nat-gateway", "route-table",
                             "vpc-peering", "load-balancer", "security-group", "internet-gateway", "service-endpoint",
                             "network-interface", "client-vpn-endpoint"}) {
    EXPECT_TRUE(TenantReachabilityComponentType(v).Valid()) << v;
  }
  EXPECT_FALSE(TenantReachabilityComponentType("networkInterface").Valid());
  for (std::string_view v : {"tcp", "udp", "icmp"}) EXPECT_TRUE(ReachabilityAnalysisRequestProtocol(v).Valid()) << v;
  for (std::string_view v : {"all", "TCP", ""}) EXPECT_FALSE(ReachabilityAnalysisRequestProtocol(v).Valid()) << v;
  EXPECT_TRUE(FlowLogResourceType("networkInterface").Valid());
  EXPECT_FALSE(FlowLogResourceType("network-interface").Valid());
  EXPECT_TRUE(RouteTargetType("natGateway").Valid());
  EXPECT_TRUE(VpcPeeringConnectionState("pending-acceptance").Valid());
  EXPECT_TRUE(NetworkAddressMapEntryKind("reserved-infra").Valid());
  EXPECT_TRUE(ReachabilityBlockReason("sg_default_deny").Valid());
  EXPECT_FALSE(SecurityGroupRuleSourceType("securityGroup").Valid());
}

// --- Against the fake platform ------------------------------------------

class NetworkOverHTTP : public areatest::FaultingTest {};

constexpr const char* kVPC =
    R"({"cidrBlock":"10.0.0.0/16","createdAt":"2024-05-01T10:00:00Z","createdBy":"u","displayName":"v","dnsHostnames":true,)"
    R"("dnsResolution":true,"id":"vpc-1","internetGateway":true,"name":"v","projectId":"p1","region":"r1","state":"creating",)"
    R"("updatedAt":"2024-05-01T10:00:00Z"})";
constexpr const char* kRouteTable =
    R"({"createdAt":"2024-05-01T10:00:00Z","id":"rtb-1","main":false,"name":"t","projectId":"p1","routes":[],)"
    R"("state":"available","updatedAt":"2024-05-01T10:00:00Z","vpcId":"vpc-1"})";
constexpr const char* kFloatingIP =
    R"({"address":"203.0.113.7","createdAt":"2024-05-01T10:00:00Z","id":"fip-1","region":"r1","state":"allocated",)"
    R"("updatedAt":"2024-05-01T10:00:00Z"})";
constexpr const char* kNATGateway =
    R"({"availabilityZone":"az1","createdAt":"2024-05-01T10:00:00Z","floatingIPId":"fip-1","id":"natgw-1","projectId":"p1",)"
    R"("region":"r1","state":"creating","subnetId":"subnet-1","updatedAt":"2024-05-01T10:00:00Z","vpcId":"vpc-1"})";
constexpr const char* kNetworkInterface =
    R"({"availabilityZone":"az1","createdAt":"2024-05-01T10:00:00Z","createdBy":"u","displayName":"n","id":"nic-1",)"
    R"("macAddress":"02:00:00:00:00:01","name":"n","primaryIP":"10.0.1.5","projectId":"p1","region":"r1",)"
    R"("securityGroupIds":["sg-1"],"sourceDestCheck":true,"state":"available","subnetId":"subnet-1",)"
    R"("updatedAt":"2024-05-01T10:00:00Z","vpcId":"vpc-1"})";
constexpr const char* kDefaultVPC =
    R"({"createdAt":"2024-05-01T10:00:00Z","projectId":"p1","state":"creating","updatedAt":"2024-05-01T10:00:00Z"})";
constexpr const char* kPool =
    R"({"cidr":"203.0.113.0/24","counts":{"allocated":0,"available":250,"reserved":4,"total":254},"gatewayIp":"203.0.113.1",)"
    R"("id":"pool-1","region":"r1","source":"runtime","state":"active"})";

TEST_F(NetworkOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  const std::string net = "/v1/projects/p1/network";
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.ClearFaults();
    fake_.ClearRequests();
    Answer(c.status, c.path, c.body, c.content_type.empty() ? "application/json" : c.content_type);
    auto filled = c.call(client_, ctx_);
    ASSERT_TRUE(filled) << filled.error().Text();
    EXPECT_EQ(*filled, c.want);
    auto requests = fake_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].path.starts_with(c.path)) << requests[0].path;
  }
}

TEST_F(NetworkOverHTTP, AbsentOptionalsStayAbsentAndUnknownValuesStayAsReceived) {
  fake_.Put("/v1/projects/p1/network/reserved-cidrs",
            fakeapi::Json::parse(R"({"projectId":"p1","truncated":false,"reserved":[
              {"cidr":"10.0.0.0/16","kind":"vpc-cidr","owner":"vpc-1","purpose":"vpc","scope":"project"},
              {"cidr":"100.64.0.0/10","kind":"carrier-nat","owner":"platform","purpose":"transit","scope":"global",
               "capacity":{"allocated":1,"free":2,"total":3},"refs":{"vpcId":"vpc-1"},"region":"r1","state":"in use"}]})"));
  auto cidrs = client_.GetProjectReservedCIDRsWithResponse(ctx_, "p1", nullptr);
  ASSERT_TRUE(cidrs) << cidrs.error().Text();
  ASSERT_TRUE(cidrs->JSON200) << cidrs->Body;
  EXPECT_FALSE(cidrs->JSON200->Suggestion);
  ASSERT_EQ(cidrs->JSON200->Reserved.size(), 2u);
  const auto& plain = cidrs->JSON200->Reserved[0];
  EXPECT_FALSE(plain.Capacity || plain.Refs || plain.Region || plain.State);
  EXPECT_EQ(plain.Kind, NetworkAddressMapEntryKind::kVpcCidr);
  EXPECT_EQ(plain.Scope, NetworkAddressMapEntryScope::kProject);
  const auto& full = cidrs->JSON200->Reserved[1];
  ASSERT_TRUE(full.Capacity && full.Refs && full.State);
  EXPECT_EQ(full.Capacity->Total, 3);
  EXPECT_EQ(full.Refs->at("vpcId"), "vpc-1");
  EXPECT_EQ(*full.State, "in use");
  EXPECT_EQ(full.Kind.value, "carrier-nat");
  EXPECT_FALSE(full.Kind.Valid());

  auto sg = fakeapi::Json::parse(R"({"createdAt":"2024-05-01T10:00:00Z","createdBy":"u","defaultEgressAllow":true,
    "displayName":"g","id":"sg-1","name":"g","projectId":"p1","region":"r1","state":"available","updatedAt":"2024-05-01T10:00:00Z"})");
  fake_.Put("/v1/projects/p1/network/security-groups/sg-1", sg);
  sg["id"] = "sg-2";
  sg["ingressRules"] = fakeapi::Json::array();
  sg["egressRules"] = fakeapi::Json::array();
  sg["state"] = "quarantined";
  fake_.Put("/v1/projects/p1/network/security-groups/sg-2", sg);
  auto without_rules = client_.GetSecurityGroupWithResponse(ctx_, "p1", "sg-1");
  auto with_empty_rules = client_.GetSecurityGroupWithResponse(ctx_, "p1", "sg-2");
  ASSERT_TRUE(without_rules && without_rules->JSON200 && with_empty_rules && with_empty_rules->JSON200);
  EXPECT_FALSE(without_rules->JSON200->IngressRules);
  EXPECT_FALSE(without_rules->JSON200->EgressRules);
  ASSERT_TRUE(with_empty_rules->JSON200->IngressRules && with_empty_rules->JSON200->EgressRules);
  EXPECT_TRUE(with_empty_rules->JSON200->IngressRules->empty());
  EXPECT_EQ(with_empty_rules->JSON200->State.value, "quarantined");
  EXPECT_FALSE(with_empty_rules->JSON200->State.Valid());

  auto nic = fakeapi::Json::parse(kNetworkInterface);
  fake_.Put("/v1/projects/p1/network/network-interfaces/nic-1", nic);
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
  EXPECT_FALSE(table->JSON200->Routes[0].State || table->JSON200->Routes[0].TargetId);
  EXPECT_EQ(table->JSON200->Routes[0].TargetType.value, "transitGateway");

  auto fip = fakeapi::Json::parse(kFloatingIP);
  fip["state"] = "parked";
  fake_.Put("/v1/projects/p1/network/floating-ips/fip-1", fip);
  auto floating = client_.GetFloatingIPWithResponse(ctx_, "p1", "fip-1");
  ASSERT_TRUE(floating && floating->JSON200);
  const auto& f = *floating->JSON200;
  EXPECT_FALSE(f.AssociatedClientVpnId || f.AssociatedLoadBalancerId || f.AssociatedNATGWId || f.AssociatedNICId || f.AssociatedRIEId);
  EXPECT_EQ(f.State.value, "parked");
}

TEST_F(NetworkOverHTTP, ReachabilityAnswerKeepsAbsentApartFromEmpty) {
  std::string answer;
  fake_.Handle("POST", "/v1/projects/{projectId}/network/reachability-analyses",
               [&answer](const fakeapi::Request&) -> std::optional<fakeapi::Reply> {
                 return fakeapi::Reply{.status = 200, .body = answer, .headers = {}};
               });
  const ReachabilityAnalysisRequest query{.Destination = {.Kind = ReachabilityEndpointSpecKind::kInternet},
                                          .Protocol = ReachabilityAnalysisRequestProtocol::kIcmp,
                                          .Source = {.Id = "nic-1", .Kind = ReachabilityEndpointSpecKind::kInstanceNic}};

  answer = R"({"forward":{"direction":"forward","verdict":"reachable","hops":[
      {"action":"teleport","component":{"type":"nat-gateway","id":"natgw-1"},"detail":"x","sequence":1}]},
    "query":{"a":1,"b":[true,null],"c":{"d":"e"}},"summary":"ok","verdict":"reachable"})";
  auto minimal = client_.AnalyzeReachabilityWithResponse(ctx_, "p1", query);
  ASSERT_TRUE(minimal) << minimal.error().Text();
  ASSERT_TRUE(minimal->JSON200) << minimal->Body;
  const auto& m = *minimal->JSON200;
  EXPECT_FALSE(m.Return || m.Reason || m.Fault || m.Caveats || m.Undetermined);
  ASSERT_EQ(m.Forward.Hops.size(), 1u);
  EXPECT_EQ(m.Forward.Hops[0].Action.value, "teleport");
  EXPECT_FALSE(m.Forward.Hops[0].Action.Valid());
  EXPECT_EQ(m.Forward.Hops[0].Component.Type, TenantReachabilityComponentType::kNatGateway);
  EXPECT_FALSE(m.Forward.BlockingHop);
  for (const char* member : {"a", "b", "c"}) EXPECT_NE(m.Query.Find(member), nullptr) << member;

  answer = R"({"caveats":[],"fault":"configuration","reason":"sg_default_deny","undetermined":["dataplane"],
    "forward":{"blockingHop":2,"direction":"forward","hops":[],"verdict":"blocked"},
    "return":{"direction":"return","hops":[],"verdict":"undetermined"},
    "query":{},"summary":"blocked","verdict":"blocked"})";
  auto blocked = client_.AnalyzeReachabilityWithResponse(ctx_, "p1", query);
  ASSERT_TRUE(blocked && blocked->JSON200);
  const auto& b = *blocked->JSON200;
  ASSERT_TRUE(b.Caveats && b.Fault && b.Reason && b.Return && b.Undetermined);
  EXPECT_TRUE(b.Caveats->empty());
  EXPECT_EQ(*b.Reason, ReachabilityBlockReason::kSgDefaultDeny);
  EXPECT_EQ(b.Return->Direction, TenantReachabilityPathDirection::kReturn);
  EXPECT_EQ(b.Forward.BlockingHop, 2);

  auto sent = fake_.Requests().back();
  EXPECT_EQ(sent.body, R"({"destination":{"kind":"internet"},"protocol":"icmp","source":{"id":"nic-1","kind":"instance-nic"}})");
}

TEST_F(NetworkOverHTTP, ABodyThatDoesNotDecodeFailsTheCall) {
  fake_.Put("/v1/projects/p1/network/flow-logs/fl-1",
            fakeapi::Json::parse(R"({"createdAt":"yesterday","id":"fl-1","logGroupId":"lg-1","projectId":"p1","resourceId":"vpc-1",
              "resourceType":"vpc","state":"active","trafficType":"all","updatedAt":"2024-05-01T10:00:00Z"})"));
  EXPECT_FALSE(client_.GetFlowLogWithResponse(ctx_, "p1", "fl-1"));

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
  ListRoutesParams first{.Limit = 2};
  auto page1 = client_.ListRoutesWithResponse(ctx_, "p1", "rtb-1", &first);
  ASSERT_TRUE(page1 && page1->JSON200) << (page1 ? page1->Body : page1.error().Text());
  ASSERT_EQ(page1->JSON200->Items.size(), 2u);
  ASSERT_TRUE(page1->JSON200->NextPageToken);
  ListRoutesParams next{.PageToken = *page1->JSON200->NextPageToken};
  auto page2 = client_.ListRoutesWithResponse(ctx_, "p1", "rtb-1", &next);
  ASSERT_TRUE(page2 && page2->JSON200);
  ASSERT_EQ(page2->JSON200->Items.size(), 1u);
  EXPECT_EQ(page2->JSON200->Items[0].DestinationCidr, "10.3.0.0/16");
  EXPECT_FALSE(page2->JSON200->NextPageToken);
  EXPECT_EQ(fake_.Requests().back().Param("page_token"), *page1->JSON200->NextPageToken);

  // The replacement of a security group's rules: the stored list comes back
  // as the new rule set, and clearing it sends an empty array.
  fake_.Put("/v1/projects/p1/network/security-groups/sg-1/rules",
            fakeapi::Json::parse(R"({"rules":[{"direction":"ingress","protocol":"all","source":{"type":"cidr","value":"0.0.0.0/0"}}]})"));
  auto before = client_.ListSecurityGroupRulesWithResponse(ctx_, "p1", "sg-1");
  ASSERT_TRUE(before && before->JSON200);
  ASSERT_EQ(before->JSON200->Rules.size(), 1u);
  EXPECT_EQ(before->JSON200->Rules[0].Protocol, SecurityGroupRuleProtocol::kAll);
  fake_.ClearRequests();
  auto cleared = client_.ReplaceSecurityGroupRulesWithResponse(ctx_, "p1", "sg-1",
                                                               SecurityGroupRuleList{.Rules = List<SecurityGroupRule>::Empty()});
  ASSERT_TRUE(cleared && cleared->JSON200) << (cleared ? cleared->Body : cleared.error().Text());
  EXPECT_TRUE(cleared->JSON200->Rules.empty());
  auto sent = fake_.Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "PUT");
  EXPECT_EQ(sent[0].body, R"({"rules":[]})");
  EXPECT_EQ(sent[0].Header("Idempotency-Key"), "");
}

}  // namespace
}  // namespace gen
