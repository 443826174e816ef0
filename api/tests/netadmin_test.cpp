// What is particular to the client VPN and network administration
// operations of the client: the operations the area holds, query order and
// escaping (required keys of the next-CIDR search, the topology's boolean
// flags), required and optional keys of the request bodies, the actions
// without a body, the typed field that each declared status fills (the
// administration's updates answer 202 and declare different errors), and
// the decoding of the nested diagnostic records, the latter against the
// fake platform over loopback HTTP.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/netadmin.gen.h"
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

#define CVPN "/v1/projects/{projectId}/network/client-vpn-endpoints"
#define CVPN_ONE CVPN "/{clientVpnEndpointId}"

const std::vector<areatest::DescribedOp>& NetadminOperations() {
  static const std::vector<areatest::DescribedOp> ops = {
      // Client VPN endpoints and their actions.
      {"ListClientVpnEndpoints", "GET", CVPN},
      {"CreateClientVpnEndpoint", "POST", CVPN},
      {"DeleteClientVpnEndpoint", "DELETE", CVPN_ONE},
      {"GetClientVpnEndpoint", "GET", CVPN_ONE},
      {"UpdateClientVpnEndpoint", "PATCH", CVPN_ONE},
      {"AssociateClientVpnFloatingIp", "POST", CVPN_ONE "/associate-floating-ip"},
      {"ExportClientVpnClientConfiguration", "POST", CVPN_ONE "/client-config"},
      {"DescribeClientVpnConnections", "GET", CVPN_ONE "/connections"},
      {"TerminateClientVpnConnection", "POST", CVPN_ONE "/connections/{peerId}/revoke"},
      {"DisassociateClientVpnFloatingIp", "DELETE", CVPN_ONE "/floating-ip"},
      {"RotateClientVpnServerKey", "POST", CVPN_ONE "/rotate-server-key"},
      // Authorization rules, routes and target networks.
      {"ListClientVpnAuthorizationRules", "GET", CVPN_ONE "/authorization-rules"},
      {"AuthorizeClientVpnIngress", "POST", CVPN_ONE "/authorization-rules"},
      {"RevokeClientVpnIngress", "DELETE", CVPN_ONE "/authorization-rules/{authorizationRuleId}"},
      {"GetClientVpnAuthorizationRule", "GET", CVPN_ONE "/authorization-rules/{authorizationRuleId}"},
      {"ListClientVpnRoutes", "GET", CVPN_ONE "/routes"},
      {"CreateClientVpnRoute", "POST", CVPN_ONE "/routes"},
      {"DeleteClientVpnRoute", "DELETE", CVPN_ONE "/routes/{routeId}"},
      {"GetClientVpnRoute", "GET", CVPN_ONE "/routes/{routeId}"},
      {"ListClientVpnTargetNetworks", "GET", CVPN_ONE "/target-networks"},
      {"AssociateClientVpnTargetNetwork", "POST", CVPN_ONE "/target-networks"},
      {"DisassociateClientVpnTargetNetwork", "DELETE", CVPN_ONE "/target-networks/{associationId}"},
      {"GetClientVpnTargetNetworkAssociation", "GET", CVPN_ONE "/target-networks/{associationId}"},
      // Address map and meta floating-IP pools.
      {"GetNetworkAddressMap", "GET", "/v1/admin/network/address-map"},
      {"GetNetworkNextCIDR", "GET", "/v1/admin/network/address-map/next-cidr"},
      {"ListMetaFipPools", "GET", "/v1/admin/network/meta-fip-pools"},
      {"CreateMetaFipPool", "POST", "/v1/admin/network/meta-fip-pools"},
      {"DeleteMetaFipPool", "DELETE", "/v1/admin/network/meta-fip-pools/{poolId}"},
      {"UpdateMetaFipPool", "PATCH", "/v1/admin/network/meta-fip-pools/{poolId}"},
      // DNS of the network.
      {"GetNetworkDNSStatus", "GET", "/v1/admin/network/dns-status"},
      {"GetDNSRecursorSettings", "GET", "/v1/admin/network/dns/recursor-settings"},
      {"UpdateDNSRecursorSettings", "PUT", "/v1/admin/network/dns/recursor-settings"},
      {"ListAdminDNSRecursors", "GET", "/v1/admin/network/dns/recursors"},
      {"GetDNSResolverRuleNetworks", "GET", "/v1/admin/network/dns/resolver-rule-networks"},
      {"UpdateDNSResolverRuleNetworks", "PUT", "/v1/admin/network/dns/resolver-rule-networks"},
      {"GetDNSUpstreamServers", "GET", "/v1/admin/network/dns/upstream-servers"},
      {"UpdateDNSUpstreamServers", "PUT", "/v1/admin/network/dns/upstream-servers"},
      // OVN diagnostics and subnet ops access.
      {"GetOvnDoctor", "GET", "/v1/admin/network/ovn/doctor"},
      {"AnalyzeOvnReachability", "POST", "/v1/admin/network/ovn/reachability-analyses"},
      {"GetOvnTopology", "GET", "/v1/admin/network/ovn/topology"},
      {"DisableSubnetOpsAccess", "POST", "/v1/admin/network/subnets/{subnetId}/actions/disable-ops-access"},
      {"EnableSubnetOpsAccess", "POST", "/v1/admin/network/subnets/{subnetId}/actions/enable-ops-access"},
      // Underlay network of the nodes.
      {"ListUnderlayNodes", "GET", "/v1/admin/network/underlay/nodes"},
      {"GetUnderlayNode", "GET", "/v1/admin/network/underlay/nodes/{nodeId}"},
      {"DeleteUnderlayConnection", "DELETE", "/v1/admin/network/underlay/nodes/{nodeId}/connections/{name}"},
      {"PutUnderlayConnection", "PUT", "/v1/admin/network/underlay/nodes/{nodeId}/connections/{name}"},
  };
  return ops;
}

TEST(NetadminOperations, AreaHoldsExactlyTheClientVpnAndAdministrationOperations) {
  std::set<areatest::DescribedOp> want(NetadminOperations().begin(), NetadminOperations().end());
  ASSERT_EQ(want.size(), 46u);
  std::set<areatest::DescribedOp> got;
  for (const auto& [name, op] : areatest::AreaOperations("netadmin")) got.insert({name, op.first, op.second});
  EXPECT_EQ(got.size(), 46u);
  for (const auto& op : want) EXPECT_TRUE(got.count(op)) << "missing: " << op.name << " " << op.method << " " << op.path;
  for (const auto& op : got) EXPECT_TRUE(want.count(op)) << "unexpected: " << op.name << " " << op.method << " " << op.path;
}

TEST(NetadminOperations, EveryOneIsInThePlatformsOperationList) {
  const auto platform = areatest::PlatformOperations();
  if (platform.empty()) GTEST_SKIP() << "operations.tsv is not beside the descriptions";
  std::set<areatest::DescribedOp> listed;
  std::set<std::string> area_names_listed;
  for (const auto& [name, op] : platform) {
    if (op.second.starts_with(CVPN) || op.second.starts_with("/v1/admin/network/")) area_names_listed.insert(name);
    listed.insert({name, op.first, op.second});
  }
  for (const auto& op : NetadminOperations()) EXPECT_TRUE(listed.count(op)) << op.name << " " << op.method << " " << op.path;
  // Every platform operation on client VPN endpoints or under the network
  // administration is described here.
  std::set<std::string> described;
  for (const auto& op : NetadminOperations()) described.insert(op.name);
  EXPECT_EQ(area_names_listed, described);
}

#undef CVPN_ONE
#undef CVPN

// --- Query strings and path escaping ------------------------------------

TEST(NetadminRequests, QueryOrderAndEscaping) {
  const std::string cvpn = "/base/v1/projects/p1/network/client-vpn-endpoints";
  const std::string admin = "/base/v1/admin/network";
  const areatest::QueryCase cases[] = {
      // Client VPN lists: filter, then limit, then page_token.
      {"ListClientVpnEndpoints without a record", [] { return NewListClientVpnEndpointsRequest(kServer, "p1", nullptr); }, cvpn, ""},
      {"ListClientVpnEndpoints vpcId, limit, page_token with a space",
       [] {
         ListClientVpnEndpointsParams p{.VpcId = "vpc-1", .Limit = 5, .PageToken = "next page"};
         return NewListClientVpnEndpointsRequest(kServer, "p1", &p);
       },
       cvpn, "vpcId=vpc-1&limit=5&page_token=next+page"},
      {"ListClientVpnEndpoints page_token alone",
       [] {
         ListClientVpnEndpointsParams p{.PageToken = "t"};
         return NewListClientVpnEndpointsRequest(kServer, "p1", &p);
       },
       cvpn, "page_token=t"},
      {"DescribeClientVpnConnections limit then page_token",
       [] {
         DescribeClientVpnConnectionsParams p{.Limit = 0, .PageToken = "t"};
         return NewDescribeClientVpnConnectionsRequest(kServer, "p1", "cvpn-1", &p);
       },
       cvpn + "/cvpn-1/connections", "limit=0&page_token=t"},
      // Address map and pools.
      {"GetNetworkAddressMap contains then region",
       [] {
         GetNetworkAddressMapParams p{.Contains = "10.0.0.0/8", .Region = "r1"};
         return NewGetNetworkAddressMapRequest(kServer, &p);
       },
       admin + "/address-map", "contains=10.0.0.0%2F8&region=r1"},
      {"GetNetworkNextCIDR supernet first, size 0 still sent",
       [] {
         GetNetworkNextCIDRParams p{.Supernet = "10.0.0.0/8", .Size = 0};
         return NewGetNetworkNextCIDRRequest(kServer, &p);
       },
       admin + "/address-map/next-cidr", "supernet=10.0.0.0%2F8&size=0"},
      {"GetNetworkNextCIDR with count and region behind",
       [] {
         GetNetworkNextCIDRParams p{.Supernet = "100.64.0.0/10", .Size = 24, .Count = 3, .Region = "r1"};
         return NewGetNetworkNextCIDRRequest(kServer, &p);
       },
       admin + "/address-map/next-cidr", "supernet=100.64.0.0%2F10&size=24&count=3&region=r1"},
      {"GetNetworkNextCIDR with an empty record sends both required keys",
       [] {
         GetNetworkNextCIDRParams p;
         return NewGetNetworkNextCIDRRequest(kServer, &p);
       },
       admin + "/address-map/next-cidr", "supernet=&size=0"},
      {"GetNetworkNextCIDR without a record sends nothing", [] { return NewGetNetworkNextCIDRRequest(kServer, nullptr); },
       admin + "/address-map/next-cidr", ""},
      {"ListMetaFipPools without a region",
       [] {
         ListMetaFipPoolsParams p;
         return NewListMetaFipPoolsRequest(kServer, &p);
       },
       admin + "/meta-fip-pools", ""},
      {"ListMetaFipPools with a region",
       [] {
         ListMetaFipPoolsParams p{.Region = "eu 1"};
         return NewListMetaFipPoolsRequest(kServer, &p);
       },
       admin + "/meta-fip-pools", "region=eu+1"},
      // DNS of the network.
      {"ListAdminDNSRecursors projectId before vpcId",
       [] {
         ListAdminDNSRecursorsParams p{.ProjectId = "p1", .VpcId = "vpc-1"};
         return NewListAdminDNSRecursorsRequest(kServer, &p);
       },
       admin + "/dns/recursors", "projectId=p1&vpcId=vpc-1"},
      {"ListAdminDNSRecursors with an empty vpcId",
       [] {
         ListAdminDNSRecursorsParams p{.VpcId = ""};
         return NewListAdminDNSRecursorsRequest(kServer, &p);
       },
       admin + "/dns/recursors", "vpcId="},
      {"ListAdminDNSRecursors without a record", [] { return NewListAdminDNSRecursorsRequest(kServer, nullptr); },
       admin + "/dns/recursors", ""},
      // OVN topology.
      {"GetOvnTopology includeSouthbound false is sent",
       [] {
         GetOvnTopologyParams p{.IncludeSouthbound = false};
         return NewGetOvnTopologyRequest(kServer, &p);
       },
       admin + "/ovn/topology", "includeSouthbound=false"},
      {"GetOvnTopology chassisId alone",
       [] {
         GetOvnTopologyParams p{.ChassisId = "ch-1"};
         return NewGetOvnTopologyRequest(kServer, &p);
       },
       admin + "/ovn/topology", "chassisId=ch-1"},
      {"GetOvnTopology all four in order",
       [] {
         GetOvnTopologyParams p{.VpcId = "vpc-1", .ChassisId = "ch-1", .IncludeSouthbound = true, .IncludeOvs = false};
         return NewGetOvnTopologyRequest(kServer, &p);
       },
       admin + "/ovn/topology", "vpcId=vpc-1&chassisId=ch-1&includeSouthbound=true&includeOvs=false"},
      {"GetOvnTopology without a record", [] { return NewGetOvnTopologyRequest(kServer, nullptr); }, admin + "/ovn/topology", ""},
      // Paths.
      {"the peer of a revocation is its own segment",
       [] { return NewTerminateClientVpnConnectionRequest(kServer, "p1", "cvpn 1", "peer/1"); },
       cvpn + "/cvpn%201/connections/peer%2F1/revoke", ""},
      {"the route id of a child is escaped", [] { return NewGetClientVpnRouteRequest(kServer, "p1", "cvpn-1", "r/1"); },
       cvpn + "/cvpn-1/routes/r%2F1", ""},
      {"a subnet id with a slash and a space stays in one segment",
       [] { return NewEnableSubnetOpsAccessRequest(kServer, "subnet/a b", EnableOpsAccessRequest{}); },
       admin + "/subnets/subnet%2Fa%20b/actions/enable-ops-access", ""},
      {"node and connection name keep the path's shape",
       [] { return NewPutUnderlayConnectionRequest(kServer, "node/1", "bond0/100", UnderlayConnectionRequest{}); },
       admin + "/underlay/nodes/node%2F1/connections/bond0%2F100", ""},
      {"the pool id", [] { return NewDeleteMetaFipPoolRequest(kServer, "pool 1"); }, admin + "/meta-fip-pools/pool%201", ""},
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

TEST(NetadminRequests, RequiredKeysAlwaysOptionalKeysWhenSet) {
  const areatest::BodyCase cases[] = {
      // Client VPN endpoints.
      {"CreateClientVpnEndpoint with its two required keys",
       [] {
         return NewCreateClientVpnEndpointRequest(kServer, "p1",
                                                  CreateClientVpnEndpointRequest{.ClientCidrBlock = "172.16.0.0/22", .VpcId = "vpc-1"});
       },
       "POST", R"({"clientCidrBlock":"172.16.0.0/22","vpcId":"vpc-1"})"},
      {"CreateClientVpnEndpoint with connectionLogging false and no subnets",
       [] {
         return NewCreateClientVpnEndpointRequest(
             kServer, "p1",
             CreateClientVpnEndpointRequest{.AuthMode = CreateClientVpnEndpointRequestAuthMode::kCertificate,
                                            .ClientCidrBlock = "c", .ConnectionLogging = false,
                                            .SubnetIds = List<std::string>::Empty(), .VpcId = "v"});
       },
       "POST", R"({"authMode":"certificate","clientCidrBlock":"c","connectionLogging":false,"subnetIds":[],"vpcId":"v"})"},
      {"UpdateClientVpnEndpoint with security groups unset is the empty object",
       [] { return NewUpdateClientVpnEndpointRequest(kServer, "p1", "cvpn-1", UpdateEndpointSecurityGroupsRequest{}); }, "PATCH",
       R"({})"},
      {"UpdateClientVpnEndpoint with an empty list",
       [] {
         return NewUpdateClientVpnEndpointRequest(kServer, "p1", "cvpn-1",
                                                  UpdateEndpointSecurityGroupsRequest{.SecurityGroupIds = List<std::string>::Empty()});
       },
       "PATCH", R"({"securityGroupIds":[]})"},
      {"AssociateClientVpnFloatingIp carries an empty floatingIpId",
       [] { return NewAssociateClientVpnFloatingIpRequest(kServer, "p1", "cvpn-1", AssociateClientVpnFloatingIpRequest{}); }, "POST",
       R"({"floatingIpId":""})"},
      {"ExportClientVpnClientConfiguration without deviceName",
       [] {
         return NewExportClientVpnClientConfigurationRequest(kServer, "p1", "cvpn-1",
                                                             ExportClientVpnClientConfigurationRequest{.DevicePublicKey = "k="});
       },
       "POST", R"({"devicePublicKey":"k="})"},
      {"ExportClientVpnClientConfiguration with a device name",
       [] {
         return NewExportClientVpnClientConfigurationRequest(
             kServer, "p1", "cvpn-1", ExportClientVpnClientConfigurationRequest{.DeviceName = "laptop", .DevicePublicKey = "k="});
       },
       "POST", R"({"deviceName":"laptop","devicePublicKey":"k="})"},
      // Authorization rules, routes and target networks.
      {"AuthorizeClientVpnIngress with nothing set still carries targetCidr",
       [] { return NewAuthorizeClientVpnIngressRequest(kServer, "p1", "cvpn-1", AuthorizeClientVpnIngressRequest{}); }, "POST",
       R"({"targetCidr":""})"},
      {"AuthorizeClientVpnIngress for a group",
       [] {
         return NewAuthorizeClientVpnIngressRequest(
             kServer, "p1", "cvpn-1",
             AuthorizeClientVpnIngressRequest{.PrincipalId = "g-1", .PrincipalType = AuthorizeClientVpnIngressRequestPrincipalType::kGroup,
                                              .TargetCidr = "10.0.0.0/16"});
       },
       "POST", R"({"principalId":"g-1","principalType":"group","targetCidr":"10.0.0.0/16"})"},
      {"CreateClientVpnRoute carries both keys",
       [] { return NewCreateClientVpnRouteRequest(kServer, "p1", "cvpn-1", CreateClientVpnRouteRequest{}); }, "POST",
       R"({"destinationCidr":"","targetSubnetId":""})"},
      {"AssociateClientVpnTargetNetwork carries an empty subnetId",
       [] { return NewAssociateClientVpnTargetNetworkRequest(kServer, "p1", "cvpn-1", AssociateClientVpnTargetNetworkRequest{}); },
       "POST", R"({"subnetId":""})"},
      // Meta floating-IP pools.
      {"CreateMetaFipPool with only a cidr",
       [] { return NewCreateMetaFipPoolRequest(kServer, CreateMetaFipPoolRequest{.Cidr = "203.0.113.0/24"}); }, "POST",
       R"({"cidr":"203.0.113.0/24"})"},
      {"UpdateMetaFipPool sends the state alone",
       [] {
         return NewUpdateMetaFipPoolRequest(kServer, "pool-1", UpdateMetaFipPoolRequest{.State = UpdateMetaFipPoolRequestState::kDraining});
       },
       "PATCH", R"({"state":"draining"})"},
      // DNS of the network.
      {"UpdateDNSRecursorSettings carries replicas 0",
       [] { return NewUpdateDNSRecursorSettingsRequest(kServer, UpdateRecursorSettingsRequest{}); }, "PUT", R"({"replicas":0})"},
      {"UpdateDNSResolverRuleNetworks with a list never given sends null",
       [] { return NewUpdateDNSResolverRuleNetworksRequest(kServer, UpdateDNSResolverRuleNetworksRequest{}); }, "PUT",
       R"({"networks":null})"},
      {"UpdateDNSResolverRuleNetworks with an empty list",
       [] {
         return NewUpdateDNSResolverRuleNetworksRequest(kServer,
                                                        UpdateDNSResolverRuleNetworksRequest{.Networks = List<std::string>::Empty()});
       },
       "PUT", R"({"networks":[]})"},
      {"UpdateDNSUpstreamServers with neither field",
       [] { return NewUpdateDNSUpstreamServersRequest(kServer, UpdateUpstreamDNSServersRequest{}); }, "PUT", R"({})"},
      {"UpdateDNSUpstreamServers with an empty server list",
       [] {
         return NewUpdateDNSUpstreamServersRequest(kServer, UpdateUpstreamDNSServersRequest{.Servers = List<std::string>::Empty()});
       },
       "PUT", R"({"servers":[]})"},
      {"UpdateDNSUpstreamServers with fallback false",
       [] { return NewUpdateDNSUpstreamServersRequest(kServer, UpdateUpstreamDNSServersRequest{.Fallback = false}); }, "PUT",
       R"({"fallback":false})"},
      // OVN and ops access.
      {"AnalyzeOvnReachability with only the required fields",
       [] { return NewAnalyzeOvnReachabilityRequest(kServer, AdminReachabilityAnalysisRequest{}); }, "POST",
       R"({"destination":{"address":""},"protocol":"","source":{"address":""}})"},
      {"AnalyzeOvnReachability with port 0, trace false and endpoint details",
       [] {
         return NewAnalyzeOvnReachabilityRequest(
             kServer, AdminReachabilityAnalysisRequest{
                          .Destination = {.Address = "10.0.1.5", .Kind = AdminReachabilityEndpointKind::kInstanceNic, .NicId = "nic-1",
                                          .Port = "443"},
                          .Port = 0,
                          .Protocol = AdminReachabilityAnalysisRequestProtocol::kTcp,
                          .Source = {.Address = "0.0.0.0", .Kind = AdminReachabilityEndpointKind::kInternet},
                          .Trace = false});
       },
       "POST",
       R"({"destination":{"address":"10.0.1.5","kind":"instance-nic","nicId":"nic-1","port":"443"},"port":0,"protocol":"tcp",)"
       R"("source":{"address":"0.0.0.0","kind":"internet"},"trace":false})"},
      {"EnableSubnetOpsAccess with neither ip nor mac",
       [] { return NewEnableSubnetOpsAccessRequest(kServer, "subnet-1", EnableOpsAccessRequest{}); }, "POST", R"({})"},
      // Underlay.
      {"PutUnderlayConnection with interface and kind alone",
       [] {
         return NewPutUnderlayConnectionRequest(kServer, "node-1", "eth1",
                                                UnderlayConnectionRequest{.Interface = "eth1", .Kind = UnderlayConnectionRequestKind::kEthernet});
       },
       "PUT", R"({"interface":"eth1","kind":"ethernet"})"},
      {"PutUnderlayConnection with an empty traffic class and no purposes",
       [] {
         return NewPutUnderlayConnectionRequest(
             kServer, "node-1", "bond0.100",
             UnderlayConnectionRequest{.Interface = "bond0.100", .Kind = UnderlayConnectionRequestKind::kVlan, .Parent = "bond0",
                                       .Purposes = List<LinkPurpose>::Empty(), .TrafficClass = UnderlayConnectionRequestTrafficClass::kEmpty,
                                       .VlanId = 100});
       },
       "PUT", R"({"interface":"bond0.100","kind":"vlan","parent":"bond0","purposes":[],"trafficClass":"","vlanId":100})"},
      {"PutUnderlayConnection of a bond with its settings",
       [] {
         UnderlayConnectionRequest r{.Addresses = List<std::string>{"10.10.0.5/24"},
                                     .Interface = "bond0",
                                     .Kind = UnderlayConnectionRequestKind::kBond,
                                     .Purposes = List<LinkPurpose>{LinkPurpose::kStorage}};
         r.Bond = BondOptions{.Mode = "802.3ad"};
         return NewPutUnderlayConnectionRequest(kServer, "node-1", "bond0", r);
       },
       "PUT", R"({"addresses":["10.10.0.5/24"],"bond":{"mode":"802.3ad"},"interface":"bond0","kind":"bond","purposes":["storage"]})"},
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

TEST(NetadminRequests, ActionsAndDeletesWithoutABodySendNoContentType) {
  struct BodilessCase {
    const char* name;
    std::function<base::Result<base::http::Request>()> build;
    std::string method;
  };
  const BodilessCase cases[] = {
      {"DeleteClientVpnEndpoint", [] { return NewDeleteClientVpnEndpointRequest(kServer, "p1", "cvpn-1"); }, "DELETE"},
      {"TerminateClientVpnConnection", [] { return NewTerminateClientVpnConnectionRequest(kServer, "p1", "cvpn-1", "peer-1"); }, "POST"},
      {"RotateClientVpnServerKey", [] { return NewRotateClientVpnServerKeyRequest(kServer, "p1", "cvpn-1"); }, "POST"},
      {"DisassociateClientVpnFloatingIp", [] { return NewDisassociateClientVpnFloatingIpRequest(kServer, "p1", "cvpn-1"); }, "DELETE"},
      {"RevokeClientVpnIngress", [] { return NewRevokeClientVpnIngressRequest(kServer, "p1", "cvpn-1", "rule-1"); }, "DELETE"},
      {"DeleteClientVpnRoute", [] { return NewDeleteClientVpnRouteRequest(kServer, "p1", "cvpn-1", "route-1"); }, "DELETE"},
      {"DisassociateClientVpnTargetNetwork",
       [] { return NewDisassociateClientVpnTargetNetworkRequest(kServer, "p1", "cvpn-1", "assoc-1"); }, "DELETE"},
      {"DeleteMetaFipPool", [] { return NewDeleteMetaFipPoolRequest(kServer, "pool-1"); }, "DELETE"},
      {"DisableSubnetOpsAccess", [] { return NewDisableSubnetOpsAccessRequest(kServer, "subnet-1"); }, "POST"},
      {"DeleteUnderlayConnection", [] { return NewDeleteUnderlayConnectionRequest(kServer, "node-1", "eth1"); }, "DELETE"},
      {"GetOvnDoctor", [] { return NewGetOvnDoctorRequest(kServer); }, "GET"},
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

TEST(NetadminModels, ValidKnowsEveryValueAndNothingElse) {
  for (std::string_view v : {"error", "deleted", "creating", "deleting", "available"}) EXPECT_TRUE(ClientVpnEndpointState(v).Valid()) << v;
  EXPECT_FALSE(ClientVpnEndpointState("Available").Valid());
  EXPECT_FALSE(ClientVpnEndpointState("updating").Valid());
  EXPECT_TRUE(ClientVpnRouteOrigin("associated").Valid());
  EXPECT_TRUE(ClientVpnTargetNetworkAssociationState("disassociating").Valid());
  EXPECT_TRUE(ClientVpnAuthorizationRulePrincipalType("all").Valid());
  EXPECT_TRUE(ClientVpnConnectionState("revoked").Valid());
  // The traffic classes accept the empty string, and have no oob.
  EXPECT_TRUE(UnderlayConnectionTrafficClass("").Valid());
  EXPECT_TRUE(UnderlayConnectionRequestTrafficClass("").Valid());
  EXPECT_FALSE(UnderlayConnectionTrafficClass("oob").Valid());
  EXPECT_TRUE(LinkPurpose("oob").Valid());
  EXPECT_FALSE(UnderlayConnectionKind("").Valid());
  for (std::string_view v : {"FAIL", "PASS", "WARN"}) EXPECT_TRUE(OvnDoctorStatus(v).Valid()) << v;
  EXPECT_FALSE(OvnDoctorStatus("pass").Valid());
  EXPECT_TRUE(OvnTopologyNodeKind("floatingIp").Valid());
  EXPECT_FALSE(OvnTopologyNodeKind("floating-ip").Valid());
  EXPECT_TRUE(OvnTopologyEdgeKind("boundTo").Valid());
  EXPECT_TRUE(ReachabilityHopStage("switch-load-balancer").Valid());
  EXPECT_TRUE(ReachabilityCorroborationOutcome("not-run").Valid());
  EXPECT_TRUE(AdminReachabilityEndpointKind("vpn-client-cidr").Valid());
  EXPECT_TRUE(NetworkDNSStatusDefaultResolverPolicy("dead-recursor-vip-no-fallback").Valid());
  EXPECT_TRUE(RecursorReplicaHealthState("not-answering").Valid());
  EXPECT_TRUE(UpstreamDNSServersSource("environment").Valid());
  EXPECT_FALSE(RecursorSettingsSource("environment").Valid());
  EXPECT_TRUE(HostInterfacePendingRoles("storage").Valid());
  EXPECT_FALSE(HostInterfacePendingRoles("mgmt").Valid());
  EXPECT_TRUE(HostInterfaceObservedRoles("lb-mgmt").Valid());
  EXPECT_TRUE(UnderlayDeclaredNetworkSource("data_ip").Valid());
  EXPECT_TRUE(UnderlayFabricSignalName("ceph-cluster-network").Valid());
  EXPECT_TRUE(MetaFipPoolState("draining").Valid());
}

// --- Against the fake platform ------------------------------------------

class NetadminOverHTTP : public areatest::FaultingTest {};

constexpr const char* kEndpoint =
    R"({"authMode":"certificate","clientCidrBlock":"172.16.0.0/22","connectionLogging":false,"createdAt":"2024-05-01T10:00:00Z",)"
    R"("id":"cvpn-1","projectId":"p1","splitTunnel":true,"state":"creating","updatedAt":"2024-05-01T10:00:00Z","vpcId":"vpc-1"})";
constexpr const char* kRule =
    R"({"clientVpnEndpointId":"cvpn-1","createdAt":"2024-05-01T10:00:00Z","id":"rule-1","principalType":"all","projectId":"p1",)"
    R"("targetCidr":"10.0.0.0/16","updatedAt":"2024-05-01T10:00:00Z"})";
constexpr const char* kRoute =
    R"({"clientVpnEndpointId":"cvpn-1","createdAt":"2024-05-01T10:00:00Z","destinationCidr":"10.0.0.0/16","id":"route-1",)"
    R"("origin":"explicit","projectId":"p1","state":"creating","targetSubnetId":"subnet-1","updatedAt":"2024-05-01T10:00:00Z"})";
constexpr const char* kSettings =
    R"({"generation":3,"maxReplicas":5,"replicas":2,"singleNode":false,"source":"operator","updatedAt":"2024-05-01T10:00:00Z",)"
    R"("updatedBy":"admin","status":{"observedAt":"2024-05-01T10:00:01Z","observedGeneration":2,"phase":"converging",)"
    R"("servingReplicas":1,"vpcs":4,"vpcsConverged":3}})";
constexpr const char* kNetworks = R"({"maxNetworks":16,"networks":["192.168.0.0/16"]})";
constexpr const char* kUpstreams =
    R"({"fallback":true,"generation":7,"health":[],"maxServers":4,"servers":["192.0.2.53"],"set":true,"source":"seed",)"
    R"("status":{"nodes":[],"nodesConverged":0,"nodesExpected":3,"phase":"converging","recursors":2,"recursorsConverged":0}})";
constexpr const char* kDNSStatus =
    R"({"defaultResolverPolicy":"recursor-vip","detail":"ok","fallbackDnsServers":[],"healthy":true,"recursorEnabled":true})";
constexpr const char* kOpsAccess =
    R"({"hostIfaceName":"ops0","hostIp":"10.0.1.250","hostMac":"02:00:00:00:00:fa","lsName":"ls-subnet-1","lspName":"lsp-ops0",)"
    R"("subnetId":"subnet-1"})";
constexpr const char* kConnection = R"({"addresses":[],"interface":"eth1","kind":"ethernet","name":"eth1","nodeId":"node-1"})";
constexpr const char* kMetaFipPoolBody =
    R"({"carvePrefix":28,"cidr":"203.0.113.0/24","createdAt":"2024-05-01T10:00:00Z","id":"pool-1","region":"r1","state":"active"})";

TEST_F(NetadminOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  const std::string cvpn = "/v1/projects/p1/network/client-vpn-endpoints";
  const std::string admin = "/v1/admin/network";
  const areatest::StatusCase cases[] = {
      // Client VPN endpoints.
      {"CreateClientVpnEndpoint accepted", 202, cvpn, kEndpoint, "application/json",
       AREATEST_CALL(CreateClientVpnEndpointWithResponse(ctx, "p1", CreateClientVpnEndpointRequest{}), {"JSON202", r->JSON202.has_value()},
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "JSON202"},
      {"CreateClientVpnEndpoint answered 201 fills nothing", 201, cvpn, kEndpoint, "application/json",
       AREATEST_CALL(CreateClientVpnEndpointWithResponse(ctx, "p1", CreateClientVpnEndpointRequest{}), {"JSON202", r->JSON202.has_value()}),
       ""},
      {"CreateClientVpnEndpoint answered 200 fills nothing", 200, cvpn, kEndpoint, "application/json",
       AREATEST_CALL(CreateClientVpnEndpointWithResponse(ctx, "p1", CreateClientVpnEndpointRequest{}), {"JSON202", r->JSON202.has_value()}),
       ""},
      {"DeleteClientVpnEndpoint 404 under problem+json", 404, cvpn, "", "",
       AREATEST_CALL(DeleteClientVpnEndpointWithResponse(ctx, "p1", "cvpn-1"),
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "ApplicationproblemJSON404"},
      {"DeleteClientVpnEndpoint accepted with 202", 202, cvpn, "", "",
       AREATEST_CALL(DeleteClientVpnEndpointWithResponse(ctx, "p1", "cvpn-1"),
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       ""},
      {"UpdateClientVpnEndpoint", 200, cvpn, kEndpoint, "application/json",
       AREATEST_CALL(UpdateClientVpnEndpointWithResponse(ctx, "p1", "cvpn-1", UpdateEndpointSecurityGroupsRequest{}),
                     {"JSON200", r->JSON200.has_value()}),
       "JSON200"},
      {"AssociateClientVpnFloatingIp refused with 409", 409, cvpn, "", "",
       AREATEST_CALL(AssociateClientVpnFloatingIpWithResponse(ctx, "p1", "cvpn-1", AssociateClientVpnFloatingIpRequest{}),
                     {"JSON200", r->JSON200.has_value()}, {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "ApplicationproblemJSON409"},
      {"TerminateClientVpnConnection answered 204", 204, cvpn, "", "",
       AREATEST_CALL(TerminateClientVpnConnectionWithResponse(ctx, "p1", "cvpn-1", "peer-1"),
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"DisassociateClientVpnFloatingIp 404", 404, cvpn, "", "",
       AREATEST_CALL(DisassociateClientVpnFloatingIpWithResponse(ctx, "p1", "cvpn-1"),
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "ApplicationproblemJSON404"},
      {"RotateClientVpnServerKey", 200, cvpn, kEndpoint, "application/json",
       AREATEST_CALL(RotateClientVpnServerKeyWithResponse(ctx, "p1", "cvpn-1"), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "JSON200"},
      {"DescribeClientVpnConnections declares 400", 400, cvpn, "", "",
       AREATEST_CALL(DescribeClientVpnConnectionsWithResponse(ctx, "p1", "cvpn-1", nullptr), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()}),
       "ApplicationproblemJSON400"},
      // Authorization rules, routes and target networks.
      {"AuthorizeClientVpnIngress accepted", 202, cvpn, kRule, "application/json",
       AREATEST_CALL(AuthorizeClientVpnIngressWithResponse(ctx, "p1", "cvpn-1", AuthorizeClientVpnIngressRequest{}),
                     {"JSON202", r->JSON202.has_value()}),
       "JSON202"},
      {"AuthorizeClientVpnIngress 202 that is not JSON fills nothing", 202, cvpn, kRule, "text/plain",
       AREATEST_CALL(AuthorizeClientVpnIngressWithResponse(ctx, "p1", "cvpn-1", AuthorizeClientVpnIngressRequest{}),
                     {"JSON202", r->JSON202.has_value()}),
       ""},
      {"CreateClientVpnRoute refused with 409", 409, cvpn, "", "",
       AREATEST_CALL(CreateClientVpnRouteWithResponse(ctx, "p1", "cvpn-1", CreateClientVpnRouteRequest{}),
                     {"JSON202", r->JSON202.has_value()}, {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "ApplicationproblemJSON409"},
      {"DeleteClientVpnRoute answered 204", 204, cvpn, "", "",
       AREATEST_CALL(DeleteClientVpnRouteWithResponse(ctx, "p1", "cvpn-1", "route-1"),
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"RevokeClientVpnIngress 404", 404, cvpn, "", "",
       AREATEST_CALL(RevokeClientVpnIngressWithResponse(ctx, "p1", "cvpn-1", "rule-1"),
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "ApplicationproblemJSON404"},
      {"DisassociateClientVpnTargetNetwork answered 204", 204, cvpn, "", "",
       AREATEST_CALL(DisassociateClientVpnTargetNetworkWithResponse(ctx, "p1", "cvpn-1", "assoc-1"),
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"ListClientVpnRoutes declares no error status", 404, cvpn, "", "",
       AREATEST_CALL(ListClientVpnRoutesWithResponse(ctx, "p1", "cvpn-1"), {"JSON200", r->JSON200.has_value()}), ""},
      // Address map and pools.
      {"GetNetworkNextCIDR refused with 400", 400, admin + "/address-map", "", "",
       AREATEST_CALL(GetNetworkNextCIDRWithResponse(ctx, nullptr), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()}),
       "ApplicationproblemJSON400"},
      {"CreateMetaFipPool created", 201, admin + "/meta-fip-pools", kMetaFipPoolBody, "application/json",
       AREATEST_CALL(CreateMetaFipPoolWithResponse(ctx, CreateMetaFipPoolRequest{}), {"JSON201", r->JSON201.has_value()}), "JSON201"},
      {"CreateMetaFipPool refused with 422", 422, admin + "/meta-fip-pools", "", "",
       AREATEST_CALL(CreateMetaFipPoolWithResponse(ctx, CreateMetaFipPoolRequest{}), {"JSON201", r->JSON201.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()},
                     {"ApplicationproblemJSON422", r->ApplicationproblemJSON422.has_value()}),
       "ApplicationproblemJSON422"},
      {"DeleteMetaFipPool answered 204", 204, admin + "/meta-fip-pools", "", "",
       AREATEST_CALL(DeleteMetaFipPoolWithResponse(ctx, "pool-1"), {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       ""},
      {"DeleteMetaFipPool refused with 409", 409, admin + "/meta-fip-pools", "", "",
       AREATEST_CALL(DeleteMetaFipPoolWithResponse(ctx, "pool-1"), {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "ApplicationproblemJSON409"},
      {"DeleteMetaFipPool 409 that is not JSON fills nothing", 409, admin + "/meta-fip-pools", "in use", "text/plain",
       AREATEST_CALL(DeleteMetaFipPoolWithResponse(ctx, "pool-1"), {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       ""},
      {"UpdateMetaFipPool", 200, admin + "/meta-fip-pools", kMetaFipPoolBody, "application/json",
       AREATEST_CALL(UpdateMetaFipPoolWithResponse(ctx, "pool-1", UpdateMetaFipPoolRequest{}), {"JSON200", r->JSON200.has_value()}),
       "JSON200"},
      // DNS of the network: updates answer 202, their errors differ.
      {"UpdateDNSRecursorSettings accepted", 202, admin + "/dns", kSettings, "application/json",
       AREATEST_CALL(UpdateDNSRecursorSettingsWithResponse(ctx, UpdateRecursorSettingsRequest{}), {"JSON202", r->JSON202.has_value()}),
       "JSON202"},
      {"UpdateDNSRecursorSettings answered 200 fills nothing", 200, admin + "/dns", kSettings, "application/json",
       AREATEST_CALL(UpdateDNSRecursorSettingsWithResponse(ctx, UpdateRecursorSettingsRequest{}), {"JSON202", r->JSON202.has_value()}), ""},
      {"UpdateDNSRecursorSettings refused with 409", 409, admin + "/dns", "", "",
       AREATEST_CALL(UpdateDNSRecursorSettingsWithResponse(ctx, UpdateRecursorSettingsRequest{}), {"JSON202", r->JSON202.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()},
                     {"ApplicationproblemJSON503", r->ApplicationproblemJSON503.has_value()}),
       "ApplicationproblemJSON409"},
      {"UpdateDNSUpstreamServers declares no 409", 409, admin + "/dns", "", "",
       AREATEST_CALL(UpdateDNSUpstreamServersWithResponse(ctx, UpdateUpstreamDNSServersRequest{}), {"JSON202", r->JSON202.has_value()},
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON503", r->ApplicationproblemJSON503.has_value()}),
       ""},
      {"UpdateDNSUpstreamServers refused with 503", 503, admin + "/dns", "", "",
       AREATEST_CALL(UpdateDNSUpstreamServersWithResponse(ctx, UpdateUpstreamDNSServersRequest{}),
                     {"ApplicationproblemJSON503", r->ApplicationproblemJSON503.has_value()}),
       "ApplicationproblemJSON503"},
      {"UpdateDNSResolverRuleNetworks declares no 409", 409, admin + "/dns", "", "",
       AREATEST_CALL(UpdateDNSResolverRuleNetworksWithResponse(ctx, UpdateDNSResolverRuleNetworksRequest{}),
                     {"JSON202", r->JSON202.has_value()}, {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()}),
       ""},
      {"UpdateDNSResolverRuleNetworks declares no 503", 503, admin + "/dns", "", "",
       AREATEST_CALL(UpdateDNSResolverRuleNetworksWithResponse(ctx, UpdateDNSResolverRuleNetworksRequest{}),
                     {"JSON202", r->JSON202.has_value()}, {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()}),
       ""},
      {"UpdateDNSResolverRuleNetworks accepted", 202, admin + "/dns", kNetworks, "application/json",
       AREATEST_CALL(UpdateDNSResolverRuleNetworksWithResponse(ctx, UpdateDNSResolverRuleNetworksRequest{}),
                     {"JSON202", r->JSON202.has_value()}),
       "JSON202"},
      {"GetDNSResolverRuleNetworks refused with 503", 503, admin + "/dns", "", "",
       AREATEST_CALL(GetDNSResolverRuleNetworksWithResponse(ctx), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()},
                     {"ApplicationproblemJSON503", r->ApplicationproblemJSON503.has_value()}),
       "ApplicationproblemJSON503"},
      {"GetDNSUpstreamServers", 200, admin + "/dns", kUpstreams, "application/json",
       AREATEST_CALL(GetDNSUpstreamServersWithResponse(ctx), {"JSON200", r->JSON200.has_value()}), "JSON200"},
      {"GetNetworkDNSStatus 200 under a problem-details type", 200, admin + "/dns-status", kDNSStatus, "application/problem+json",
       AREATEST_CALL(GetNetworkDNSStatusWithResponse(ctx), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON503", r->ApplicationproblemJSON503.has_value()}),
       "JSON200"},
      {"GetNetworkDNSStatus 200 that is not JSON fills nothing", 200, admin + "/dns-status", kDNSStatus, "text/plain",
       AREATEST_CALL(GetNetworkDNSStatusWithResponse(ctx), {"JSON200", r->JSON200.has_value()}), ""},
      // OVN and ops access.
      {"AnalyzeOvnReachability answered 202 fills nothing", 202, admin + "/ovn", areatest::kReachabilityAnalysis, "application/json",
       AREATEST_CALL(AnalyzeOvnReachabilityWithResponse(ctx, AdminReachabilityAnalysisRequest{}), {"JSON200", r->JSON200.has_value()}),
       ""},
      {"AnalyzeOvnReachability answered 200", 200, admin + "/ovn", areatest::kReachabilityAnalysis, "application/json",
       AREATEST_CALL(AnalyzeOvnReachabilityWithResponse(ctx, AdminReachabilityAnalysisRequest{}), {"JSON200", r->JSON200.has_value()}),
       "JSON200"},
      {"EnableSubnetOpsAccess accepted", 202, admin + "/subnets", kOpsAccess, "application/json",
       AREATEST_CALL(EnableSubnetOpsAccessWithResponse(ctx, "subnet-1", EnableOpsAccessRequest{}), {"JSON202", r->JSON202.has_value()}),
       "JSON202"},
      {"EnableSubnetOpsAccess answered 200 fills nothing", 200, admin + "/subnets", kOpsAccess, "application/json",
       AREATEST_CALL(EnableSubnetOpsAccessWithResponse(ctx, "subnet-1", EnableOpsAccessRequest{}), {"JSON202", r->JSON202.has_value()}),
       ""},
      {"EnableSubnetOpsAccess 404", 404, admin + "/subnets", "", "",
       AREATEST_CALL(EnableSubnetOpsAccessWithResponse(ctx, "subnet-1", EnableOpsAccessRequest{}),
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "ApplicationproblemJSON404"},
      {"DisableSubnetOpsAccess declares no 404", 404, admin + "/subnets", "", "",
       AREATEST_CALL(DisableSubnetOpsAccessWithResponse(ctx, "subnet-1"),
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()}),
       ""},
      {"DisableSubnetOpsAccess refused with 403", 403, admin + "/subnets", "", "",
       AREATEST_CALL(DisableSubnetOpsAccessWithResponse(ctx, "subnet-1"),
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()}),
       "ApplicationproblemJSON403"},
      // Underlay.
      {"GetUnderlayNode declares no 404", 404, admin + "/underlay", "", "",
       AREATEST_CALL(GetUnderlayNodeWithResponse(ctx, "node-1"), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()}),
       ""},
      {"PutUnderlayConnection answered 201 fills nothing", 201, admin + "/underlay", kConnection, "application/json",
       AREATEST_CALL(PutUnderlayConnectionWithResponse(ctx, "node-1", "eth1", UnderlayConnectionRequest{}),
                     {"JSON200", r->JSON200.has_value()}),
       ""},
      {"PutUnderlayConnection declares no 409", 409, admin + "/underlay", "", "",
       AREATEST_CALL(PutUnderlayConnectionWithResponse(ctx, "node-1", "eth1", UnderlayConnectionRequest{}),
                     {"JSON200", r->JSON200.has_value()}, {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()}),
       ""},
      {"PutUnderlayConnection", 200, admin + "/underlay", kConnection, "application/json",
       AREATEST_CALL(PutUnderlayConnectionWithResponse(ctx, "node-1", "eth1", UnderlayConnectionRequest{}),
                     {"JSON200", r->JSON200.has_value()}),
       "JSON200"},
      {"DeleteUnderlayConnection answered 200", 200, admin + "/underlay", "", "",
       AREATEST_CALL(DeleteUnderlayConnectionWithResponse(ctx, "node-1", "eth1"),
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"DeleteUnderlayConnection 404", 404, admin + "/underlay", "", "",
       AREATEST_CALL(DeleteUnderlayConnectionWithResponse(ctx, "node-1", "eth1"),
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "ApplicationproblemJSON404"},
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

TEST_F(NetadminOverHTTP, ClientVpnAnswersKeepAbsentApartFromEmptyAndUnknownValues) {
  const std::string cvpn = "/v1/projects/p1/network/client-vpn-endpoints";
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
  ASSERT_TRUE(e.SubnetIds);
  EXPECT_TRUE(e.SubnetIds->empty());
  EXPECT_FALSE(e.SecurityGroupIds || e.NicIds || e.DnsServers || e.FloatingIpId || e.PublicEndpoint || e.Tags);

  // The client configuration text comes back exactly, line breaks included.
  const std::string config = "[Interface]\nAddress = 172.16.0.2/32\n\n[Peer]\nEndpoint = 203.0.113.7:51820\n";
  fakeapi::Json answer = {{"allowedIps", {"10.0.0.0/16"}}, {"assignedAddress", "172.16.0.2"}, {"clientConfig", config},
                          {"listenPort", 51820},           {"peerId", "peer-1"},               {"serverPublicKey", "S="},
                          {"splitTunnel", true}};
  Answer(200, cvpn + "/cvpn-1/client-config", answer.dump());
  auto exported = client_.ExportClientVpnClientConfigurationWithResponse(
      ctx_, "p1", "cvpn-1", ExportClientVpnClientConfigurationRequest{.DevicePublicKey = "D="});
  ASSERT_TRUE(exported && exported->JSON200) << (exported ? exported->Body : exported.error().Text());
  EXPECT_EQ(exported->JSON200->ClientConfig, config);
  EXPECT_EQ(exported->JSON200->ListenPort, 51820);
  EXPECT_FALSE(exported->JSON200->DnsServers || exported->JSON200->PublicEndpoint);
  EXPECT_EQ(fake_.Requests().back().body, R"({"devicePublicKey":"D="})");

  // The endpoints page by token; the connections' last page has none.
  for (const char* id : {"c-1", "c-2", "c-3"}) {
    auto conn = fakeapi::Json::parse(R"({"assignedClientIp":"172.16.0.9","clientVpnEndpointId":"cvpn-1","createdAt":"2024-05-01T10:00:00Z",
      "devicePublicKey":"D=","principalId":"u-1","projectId":"p1","state":"active","updatedAt":"2024-05-01T10:00:00Z"})");
    conn["id"] = id;
    fake_.Create(cvpn + "/cvpn-1/connections", conn);
  }
  DescribeClientVpnConnectionsParams first{.Limit = 2};
  auto page1 = client_.DescribeClientVpnConnectionsWithResponse(ctx_, "p1", "cvpn-1", &first);
  ASSERT_TRUE(page1 && page1->JSON200) << (page1 ? page1->Body : page1.error().Text());
  ASSERT_EQ(page1->JSON200->Items.size(), 2u);
  ASSERT_TRUE(page1->JSON200->NextPageToken);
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
  EXPECT_FALSE(client_.GetClientVpnRouteWithResponse(ctx_, "p1", "cvpn-1", "route-1"));
}

TEST_F(NetadminOverHTTP, AdministrationRecordsDecodeAsNested) {
  Answer(200, "/v1/admin/network/address-map",
         R"({"truncated":false,"entries":[{"cidr":"203.0.113.0/24","kind":"meta-fip-pool","owner":"platform","purpose":"fip",
              "scope":"global","capacity":{"allocated":10,"free":240,"total":250}}]})");
  auto map = client_.GetNetworkAddressMapWithResponse(ctx_, nullptr);
  ASSERT_TRUE(map && map->JSON200) << (map ? map->Body : map.error().Text());
  ASSERT_EQ(map->JSON200->Entries.size(), 1u);
  EXPECT_EQ(map->JSON200->Entries[0].Kind, NetworkAddressMapEntryKind::kMetaFipPool);
  ASSERT_TRUE(map->JSON200->Entries[0].Capacity);
  EXPECT_EQ(map->JSON200->Entries[0].Capacity->Free, 240);

  Answer(200, "/v1/admin/network/address-map/next-cidr",
         R"({"candidates":["10.8.0.0/24","10.8.1.0/24"],"exhausted":false,"prefixLen":24,"supernet":"10.8.0.0/16"})");
  GetNetworkNextCIDRParams search{.Supernet = "10.8.0.0/16", .Size = 24, .Count = 2};
  auto next = client_.GetNetworkNextCIDRWithResponse(ctx_, &search);
  ASSERT_TRUE(next && next->JSON200);
  EXPECT_EQ(next->JSON200->Candidates.size(), 2u);
  EXPECT_EQ(fake_.Requests().back().query, "supernet=10.8.0.0%2F16&size=24&count=2");

  // The recursors: `switch` and the two kinds of `answering`.
  Answer(200, "/v1/admin/network/dns/recursors",
         R"({"items":[{"desiredReplicas":2,"engineType":"unbound","healthy":true,"name":"rec-vpc-1","placedReplicas":2,
              "placement":{"readyNodes":["n1","n2"],"replicas":2},"projectId":"p1","recursorId":11,"vpcId":"vpc-1",
              "replicas":[{"address":"10.0.0.2","addressCidr":"10.0.0.2/24","nodeId":"n1","replica":0,"serving":true,
                           "health":{"state":"answering","latencyMs":3,"upstreams":[{"answering":true,"latencyMs":12,"server":"192.0.2.53"}]}}],
              "resolverAddresses":[{"address":"10.0.0.2","healthy":true,"subnetId":"subnet-1"}],
              "switch":{"converged":true,"observedAt":"2024-05-01T10:00:00Z","ports":2,"servingReplicas":2,"target":2},
              "upstreams":[{"address":"192.0.2.53","answering":5,"asked":6,"healthy":true,"state":"half-open"}]}]})");
  ListAdminDNSRecursorsParams which{.ProjectId = "p1"};
  auto recursors = client_.ListAdminDNSRecursorsWithResponse(ctx_, &which);
  ASSERT_TRUE(recursors && recursors->JSON200) << (recursors ? recursors->Body : recursors.error().Text());
  ASSERT_EQ(recursors->JSON200->Items.size(), 1u);
  const AdminRecursorStatus& rec = recursors->JSON200->Items[0];
  ASSERT_TRUE(rec.Switch);
  EXPECT_EQ(rec.Switch->Ports, 2);
  EXPECT_FALSE(rec.Switch->Detail);
  ASSERT_EQ(rec.Replicas.size(), 1u);
  ASSERT_TRUE(rec.Replicas[0].Health.Upstreams);
  EXPECT_TRUE((*rec.Replicas[0].Health.Upstreams)[0].Answering);
  ASSERT_EQ(rec.Upstreams.size(), 1u);
  EXPECT_EQ(rec.Upstreams[0].Answering, 5);
  EXPECT_EQ(rec.Upstreams[0].State.value, "half-open");
  EXPECT_FALSE(rec.Upstreams[0].State.Valid());
  EXPECT_EQ(rec.Placement.ReadyNodes, (List<std::string>{"n1", "n2"}));

  Answer(200, "/v1/admin/network/dns/recursor-settings", kSettings);
  auto settings = client_.GetDNSRecursorSettingsWithResponse(ctx_);
  ASSERT_TRUE(settings && settings->JSON200);
  ASSERT_TRUE(settings->JSON200->Status);
  EXPECT_EQ(settings->JSON200->Status->Phase, RecursorSettingsStatusPhase::kConverging);
  EXPECT_EQ(settings->JSON200->Status->ObservedGeneration, 2);

  // The operators' reachability analysis: `return`, values outside the
  // enumerations, and a query that is missing.
  Answer(200, "/v1/admin/network/ovn/reachability-analyses",
         R"({"summary":"blocked","verdict":"blocked","reason":"acl_deny","caveats":["conntrack_not_modeled"],
             "corroboration":{"detail":"trace ran","outcome":"dropped","agrees":true},
             "forward":{"direction":"forward","verdict":"blocked","blockingHop":1,"reason":"acl_deny","hops":[
               {"action":"drop","detail":"acl","sequence":1,"stage":"ingress-acl",
                "component":{"type":"acl","priority":1001,"resource":{"id":"sg-1","type":"security-group"}}},
               {"action":"teleport","detail":"?","sequence":2,"stage":"warp","component":{"type":"x"}}]},
             "return":{"direction":"sideways","verdict":"undetermined","hops":[]}})");
  auto analysis = client_.AnalyzeOvnReachabilityWithResponse(ctx_, AdminReachabilityAnalysisRequest{});
  ASSERT_TRUE(analysis && analysis->JSON200) << (analysis ? analysis->Body : analysis.error().Text());
  const ReachabilityAnalysis& a = *analysis->JSON200;
  EXPECT_TRUE(a.Query.IsNull());
  EXPECT_EQ(a.Reason, ReachabilityBlockReason::kAclDeny);
  ASSERT_TRUE(a.Caveats && a.Corroboration && a.Return);
  EXPECT_EQ((*a.Caveats)[0], ReachabilityCaveat::kConntrackNotModeled);
  EXPECT_EQ(a.Corroboration->Outcome, ReachabilityCorroborationOutcome::kDropped);
  EXPECT_FALSE(a.Corroboration->Flow || a.Corroboration->Raw);
  EXPECT_EQ(a.Return->Direction.value, "sideways");
  EXPECT_FALSE(a.Return->Direction.Valid());
  ASSERT_EQ(a.Forward.Hops.size(), 2u);
  EXPECT_EQ(a.Forward.Hops[0].Stage, ReachabilityHopStage::kIngressAcl);
  ASSERT_TRUE(a.Forward.Hops[0].Component.Resource);
  EXPECT_EQ(a.Forward.Hops[0].Component.Resource->Type, "security-group");
  EXPECT_FALSE(a.Forward.Hops[0].Component.Resource->Name);
  EXPECT_EQ(a.Forward.Hops[1].Action.value, "teleport");
  EXPECT_EQ(a.Forward.Hops[1].Stage.value, "warp");
  EXPECT_FALSE(a.Forward.Hops[1].Component.Resource);

  // The topology: counts missing from the nested objects are 0.
  Answer(200, "/v1/admin/network/ovn/topology",
         R"({"diagnostics":{},"edges":[{"from":"n1","kind":"boundTo","to":"ch-1"}],
             "nodes":[{"id":"n1","kind":"nic","attributes":{"mac":"02:00:00:00:00:01","up":true}},{"id":"ch-1","kind":"chassis"}],
             "raw":{"ovnNb":{"acls":12,"logicalSwitches":3},"ovnSb":{"chassis":2}}})");
  GetOvnTopologyParams scope{.VpcId = "vpc-1", .IncludeOvs = true};
  auto topology = client_.GetOvnTopologyWithResponse(ctx_, &scope);
  ASSERT_TRUE(topology && topology->JSON200) << (topology ? topology->Body : topology.error().Text());
  const OvnTopology& t = *topology->JSON200;
  EXPECT_EQ(fake_.Requests().back().query, "vpcId=vpc-1&includeOvs=true");
  EXPECT_FALSE(t.Diagnostics.Warning || t.Diagnostics.Warnings || t.Diagnostics.NotImplemented);
  EXPECT_EQ(t.Raw.OvnNb.Acls, 12);
  EXPECT_EQ(t.Raw.OvnNb.LogicalRouters, 0);
  EXPECT_EQ(t.Raw.OvnNb.PortGroups, 0);
  EXPECT_EQ(t.Raw.OvnSb.Chassis, 2);
  EXPECT_EQ(t.Raw.OvnSb.PortBindings, 0);
  ASSERT_EQ(t.Edges.size(), 1u);
  EXPECT_EQ(t.Edges[0].Kind, OvnTopologyEdgeKind::kBoundTo);
  ASSERT_EQ(t.Nodes.size(), 2u);
  ASSERT_TRUE(t.Nodes[0].Attributes);
  EXPECT_TRUE(t.Nodes[0].Attributes->Find("up")->AsBool());
  EXPECT_FALSE(t.Nodes[1].Attributes || t.Nodes[1].Name);

  Answer(200, "/v1/admin/network/ovn/doctor",
         R"({"overall":"WARN","checks":[{"detail":"ok","name":"nb-connected","status":"PASS"},
             {"detail":"stale","name":"port-bindings","status":"WARN","offenders":["lsp-1"],"ticket":"T-1"}]})");
  auto doctor = client_.GetOvnDoctorWithResponse(ctx_);
  ASSERT_TRUE(doctor && doctor->JSON200);
  EXPECT_EQ(doctor->JSON200->Overall, OvnDoctorStatus::kWARN);
  ASSERT_EQ(doctor->JSON200->Checks.size(), 2u);
  EXPECT_FALSE(doctor->JSON200->Checks[0].Offenders || doctor->JSON200->Checks[0].Ticket);
  EXPECT_EQ(doctor->JSON200->Checks[1].Offenders, (List<std::string>{"lsp-1"}));
}

TEST_F(NetadminOverHTTP, UnderlayNodesKeepTheirOptionalPartsAbsent) {
  fake_.Put("/v1/admin/network/underlay/nodes/node-1",
            fakeapi::Json::parse(R"({"nodeId":"node-1","connectionStatus":[{"interface":"eth1","name":"eth1","lastApplied":"gen 4"}],
              "connections":[{"interface":"eth1","kind":"macvlan","name":"eth1","nodeId":"node-1","trafficClass":"backup"}],
              "interfaces":[{"name":"bond0","kind":"bond","purposes":["storage"],"observedRoles":["ceph-public","unknown-role"],
                             "bond":{"aggregated":true,"mode":"802.3ad","members":[{"name":"eth2","miiStatus":"up"}]}}]})"));
  auto node = client_.GetUnderlayNodeWithResponse(ctx_, "node-1");
  ASSERT_TRUE(node && node->JSON200) << (node ? node->Body : node.error().Text());
  const UnderlayNode& n = *node->JSON200;
  EXPECT_FALSE(n.Fabric || n.ReportedAt);
  ASSERT_EQ(n.ConnectionStatus.size(), 1u);
  EXPECT_EQ(n.ConnectionStatus[0].LastApplied, "gen 4");
  EXPECT_FALSE(n.ConnectionStatus[0].Up || n.ConnectionStatus[0].Present || n.ConnectionStatus[0].Addresses);
  ASSERT_EQ(n.Connections.size(), 1u);
  const UnderlayConnection& c = n.Connections[0];
  EXPECT_TRUE(c.Addresses.IsNull());
  EXPECT_EQ(c.Kind.value, "macvlan");
  ASSERT_TRUE(c.TrafficClass);
  EXPECT_EQ(c.TrafficClass->value, "backup");
  EXPECT_FALSE(c.TrafficClass->Valid());
  EXPECT_FALSE(c.Bond || c.Purposes || c.VlanId || c.CreatedAt);
  ASSERT_EQ(n.Interfaces.size(), 1u);
  const HostInterface& i = n.Interfaces[0];
  EXPECT_EQ(i.Kind, HostInterfaceKind::kBond);
  ASSERT_TRUE(i.Purposes && i.ObservedRoles && i.Bond);
  EXPECT_EQ((*i.Purposes)[0], LinkPurpose::kStorage);
  EXPECT_EQ((*i.ObservedRoles)[1].value, "unknown-role");
  EXPECT_EQ(i.Bond->Mode, "802.3ad");
  ASSERT_TRUE(i.Bond->Members);
  EXPECT_EQ((*i.Bond->Members)[0].MiiStatus, "up");
  EXPECT_FALSE(i.PurposeStatus || i.RoleStatus || i.DeclaredRoles);

  fake_.Put("/v1/admin/network/underlay/nodes/node-2",
            fakeapi::Json::parse(R"({"nodeId":"node-2","connectionStatus":[],"connections":[],"interfaces":[],
              "reportedAt":"2024-05-01T10:00:00Z","fabric":{"observedAt":"2024-05-01T10:00:00Z",
              "signals":[{"name":"ovn-encap-ip","state":"observed","value":"10.20.0.5"}],
              "declared":[{"role":"overlay","source":"data_ip","ip":"10.20.0.5"}]}})"));
  auto other = client_.GetUnderlayNodeWithResponse(ctx_, "node-2");
  ASSERT_TRUE(other && other->JSON200);
  ASSERT_TRUE(other->JSON200->Fabric && other->JSON200->ReportedAt);
  ASSERT_TRUE(other->JSON200->Fabric->Declared);
  EXPECT_EQ((*other->JSON200->Fabric->Declared)[0].Source, UnderlayDeclaredNetworkSource::kDataIp);
  EXPECT_EQ(other->JSON200->Fabric->Signals[0].Name, UnderlayFabricSignalName::kOvnEncapIp);
  EXPECT_TRUE(other->JSON200->Connections.empty());

  // The node and the name travel only in the path.
  fake_.ClearRequests();
  auto put = client_.PutUnderlayConnectionWithResponse(
      ctx_, "node-2", "eth1", UnderlayConnectionRequest{.Interface = "eth1", .Kind = UnderlayConnectionRequestKind::kEthernet});
  ASSERT_TRUE(put) << put.error().Text();
  auto sent = fake_.Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "PUT");
  EXPECT_EQ(sent[0].path, "/v1/admin/network/underlay/nodes/node-2/connections/eth1");
  EXPECT_EQ(sent[0].body, R"({"interface":"eth1","kind":"ethernet"})");
}

}  // namespace
}  // namespace gen
