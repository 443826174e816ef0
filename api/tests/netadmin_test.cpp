// What is particular to the client VPN and network administration
// operations of the client, without the wire: the operations the area
// holds, query order and escaping (required keys of the next-CIDR search,
// the topology's boolean flags), required and optional keys of the request
// bodies, the actions without a body, and the enumerations. Against the fake
// platform over loopback HTTP, the typed field that each declared status
// fills is in netadmin_answers_test.cpp, the decoding of the records in
// netadmin_vpn_test.cpp, netadmin_records_test.cpp and
// netadmin_underlay_test.cpp.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/netadmin.gen.h"
#include "api/tests/area_requests.h"

namespace gen {
namespace {

using areatest::BodyOf;
using areatest::kServer;
using areatest::PathOf;
using areatest::QueryOf;

// --- The operations of the area -----------------------------------------

#define CVPN "/v1/projects/{projectId}/network/client-vpn-endpoints"
// Checks the request builders and enumerations of the area without sending anything. A table of
// operations is compared with the area's descriptions and with the platform's list, in both
// directions, so that neither a lost nor an extra operation passes. Further tables pair a lambda
// that builds a request with the path, query, method or body expected of it, and a loop runs the
// lambda and compares. The last test makes enumeration values from text and asks `Valid()`. The
// path macros have to stay defined up to the second operation test, which uses one as a prefix.
#define CVPN_ONE CVPN "/{clientVpnEndpointId}"

// Gives name, method and path template of the operations expected in the area. The paths are put
// together from adjacent string literals, so `CVPN_ONE "/routes"` becomes
// `/v1/projects/{projectId}/network/client-vpn-endpoints/{clientVpnEndpointId}/routes`. The table
// is a function-local static, built on the first call and returned by reference. A new operation
// needs a row here and a higher count in the test below.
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

// Compares the table with what `AreaOperations` reports for `netadmin`. Both sides become sets, so
// the order of the rows does not matter, and a changed method or path shows up twice, once as
// missing and once as unexpected.
TEST(NetadminOperations, AreaHoldsExactlyTheClientVpnAndAdministrationOperations) {
  // The two calls may supply `begin` and `end` of one range only because the function returns a
  // reference to the same static vector. Returned by value, they would belong to two different
  // vectors.
  std::set<areatest::DescribedOp> want(NetadminOperations().begin(), NetadminOperations().end());
  // The set drops repeated rows, so a row pasted twice in place of another leaves 45 here. The
  // assertion then stops the test before a faulty table is compared.
  ASSERT_EQ(want.size(), 46u);
  std::set<areatest::DescribedOp> got;
  for (const auto& [name, op] : areatest::AreaOperations("netadmin")) got.insert({name, op.first, op.second});
  EXPECT_EQ(got.size(), 46u);
  for (const auto& op : want) EXPECT_TRUE(got.count(op)) << "missing: " << op.name << " " << op.method << " " << op.path;
  for (const auto& op : got) EXPECT_TRUE(want.count(op)) << "unexpected: " << op.name << " " << op.method << " " << op.path;
}

// Checks the table against the platform's own list: every row must be listed there with the same
// method and path, and the names that the list has under the area's two path prefixes must be the
// described ones, no more and no fewer.
TEST(NetadminOperations, EveryOneIsInThePlatformsOperationList) {
  const auto platform = areatest::PlatformOperations();
  // With no list there is nothing to compare with, and the test is reported as skipped, not as
  // passed. Without this line an empty list would make every row fail as missing.
  if (platform.empty()) GTEST_SKIP() << "operations.tsv is not beside the descriptions";
  std::set<areatest::DescribedOp> listed;
  std::set<std::string> area_names_listed;
  for (const auto& [name, op] : platform) {
    // The area is recognized by path, not by name, so an operation added to the platform's list
    // under either prefix is caught even if it has no row in the table. The VPN prefix covers the
    // collection itself and what lies below it; the other one ends in a slash and covers only what
    // lies below.
    if (op.second.starts_with(CVPN) || op.second.starts_with("/v1/admin/network/")) area_names_listed.insert(name);
    listed.insert({name, op.first, op.second});
  }
  for (const auto& op : NetadminOperations()) EXPECT_TRUE(listed.count(op)) << op.name << " " << op.method << " " << op.path;
  // Every platform operation on client VPN endpoints or under the network
  // administration is described here.
  std::set<std::string> described;
  for (const auto& op : NetadminOperations()) described.insert(op.name);
  // Set equality catches both directions: a listed operation without a row, and a row whose name
  // is not listed under the two prefixes.
  EXPECT_EQ(area_names_listed, described);
}

#undef CVPN_ONE
#undef CVPN

// --- Query strings and path escaping ------------------------------------

TEST(NetadminRequests, QueryOrderAndEscaping) {
  // The operation templates do not begin with `/base`; the expected paths do, since the builders
  // put the operation's path behind that of `kServer`.
  const std::string cvpn = "/base/v1/projects/p1/network/client-vpn-endpoints";
  const std::string admin = "/base/v1/admin/network";
  // A case holds a name for the trace, the lambda that builds the request, and the expected path
  // and query in escaped form. The parameter record is a local of its lambda and is passed by
  // pointer, so the query has to be in the request's URL by the time the builder returns.
  const areatest::QueryCase cases[] = {
      // Client VPN lists: filter, then limit, then page_token.
      {"ListClientVpnEndpoints without a record", [] { return NewListClientVpnEndpointsRequest(kServer, "p1", nullptr); }, cvpn, ""},
      {"ListClientVpnEndpoints vpcId, limit, page_token with a space",
       [] {
         // A space in a query value becomes `+`. In a path segment it becomes `%20`, as the cases
         // at the end show.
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
         // `Limit` is optional and set to 0 here. What decides is whether the field is set, not
         // whether it is zero, so `limit=0` is sent.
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
         // The fields are named in the order in which they are declared, as designated
         // initializers require, and the keys of the query follow the same order.
         GetNetworkNextCIDRParams p{.Supernet = "100.64.0.0/10", .Size = 24, .Count = 3, .Region = "r1"};
         return NewGetNetworkNextCIDRRequest(kServer, &p);
       },
       admin + "/address-map/next-cidr", "supernet=100.64.0.0%2F10&size=24&count=3&region=r1"},
      {"GetNetworkNextCIDR with an empty record sends both required keys",
       [] {
         // Required keys are written from their default values, an empty string and 0. The builder
         // does not reject such a record, so a caller who forgets the supernet gets a request and
         // no error.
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
         // An empty string that was set counts as given and goes out as `vpcId=`; the unset
         // `ProjectId` does not appear.
         ListAdminDNSRecursorsParams p{.VpcId = ""};
         return NewListAdminDNSRecursorsRequest(kServer, &p);
       },
       admin + "/dns/recursors", "vpcId="},
      {"ListAdminDNSRecursors without a record", [] { return NewListAdminDNSRecursorsRequest(kServer, nullptr); },
       admin + "/dns/recursors", ""},
      // OVN topology.
      {"GetOvnTopology includeSouthbound false is sent",
       [] {
         // A flag has three states: unset is left out, true and false are both sent. Dropping
         // false would make it look the same as unset to the platform.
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
    // This ends the whole test, not just the case, because `request->url` below needs a request
    // that was built. The cases after it do not run then.
    ASSERT_TRUE(request) << request.error().Text();
    // An argument must not add segments to the path: `peer/1` has to appear as `peer%2F1`, since a
    // plain slash would split it into two segments.
    EXPECT_EQ(PathOf(request->url), c.path);
    EXPECT_EQ(QueryOf(request->url), c.query);
  }
}

// --- Request bodies -----------------------------------------------------

TEST(NetadminRequests, RequiredKeysAlwaysOptionalKeysWhenSet) {
  // The expected bodies are compared as text, so the order of keys counts: it is alphabetical, at
  // the top level and in nested objects. A required key is present even with an empty value; an
  // optional one is present once it is set, be it to false, 0 or an empty list.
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
         // `List<std::string>::Empty()` is a list that was given and has no items, which goes out
         // as `[]`. A list that is left unset drops its optional key, as in the case above this
         // one.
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
         // The empty object of the previous case says nothing about the groups, while this body
         // names the key with an empty list. A caller who means the latter has to pass `Empty()`
         // and not just leave the field alone.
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
         // The enumeration constant is written as its text, `kGroup` as `group`.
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
         // `networks` is required, so the key is sent in either case: `null` when the list was not
         // given, `[]` when it was given empty. An optional list such as `SubnetIds` is left out
         // in the first situation.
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
         // There are two ports of different types: the endpoint's is a string, `"443"`, and the
         // request's is a number, 0. The source leaves its `NicId` and `Port` unset, so its object
         // has just `address` and `kind`. The 0 and the false were set explicitly and must not be
         // dropped as defaults.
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
         // `kEmpty` is a value of the enumeration whose text is empty. Setting it sends
         // `"trafficClass":""`, while the previous case leaves the field unset and has no such
         // key, so being unset and being empty have to be kept apart.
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
         // `Bond` is filled in last but comes second in the body, because the place of a key does
         // not depend on when its field was assigned. Only the mode is set, so the nested object
         // has one key.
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
    // The header is expected for a body of `{}` too: a request type with a body sends one even if
    // none of its fields is set.
    EXPECT_EQ(request->header.Get("Content-Type"), "application/json");
    EXPECT_EQ(BodyOf(*request), c.body);
  }
}

// Builders that take no body must leave the body pointer null and the content type off, whatever
// the method. POST actions, DELETE calls and one GET are covered. A content type here would
// announce JSON that does not follow.
TEST(NetadminRequests, ActionsAndDeletesWithoutABodySendNoContentType) {
  // A local type, since these cases have a method but no body text to compare. `build` may report
  // an error instead of a request, which the loop checks first.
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
  // The bindings follow the order in which the struct declares its members, so a new member needs
  // a name here too.
  for (const auto& [name, build, method] : cases) {
    SCOPED_TRACE(name);
    auto request = build();
    ASSERT_TRUE(request) << request.error().Text();
    EXPECT_EQ(request->method, method);
    // A null body is not the same as an empty object: `UpdateClientVpnEndpoint` with nothing set
    // still carries `{}`.
    EXPECT_EQ(request->body, nullptr);
    EXPECT_FALSE(request->header.Has("Content-Type"));
  }
}

// An enumeration can be made from text outside its values; `Valid()` then tells whether the text
// is one of the known ones. The loops go through several values of one enumeration, while the
// single lines pick out one spelling or a value that is easily confused with that of a related
// type.
TEST(NetadminModels, ValidKnowsEveryValueAndNothingElse) {
  for (std::string_view v : {"error", "deleted", "creating", "deleting", "available"}) EXPECT_TRUE(ClientVpnEndpointState(v).Valid()) << v;
  // The comparison is case-sensitive, so the capital letter alone makes the value unknown.
  EXPECT_FALSE(ClientVpnEndpointState("Available").Valid());
  EXPECT_FALSE(ClientVpnEndpointState("updating").Valid());
  EXPECT_TRUE(ClientVpnRouteOrigin("associated").Valid());
  EXPECT_TRUE(ClientVpnTargetNetworkAssociationState("disassociating").Valid());
  EXPECT_TRUE(ClientVpnAuthorizationRulePrincipalType("all").Valid());
  EXPECT_TRUE(ClientVpnConnectionState("revoked").Valid());
  // The traffic classes accept the empty string, and have no oob.
  EXPECT_TRUE(UnderlayConnectionTrafficClass("").Valid());
  // Answer and request have separate types for the traffic class, so the empty string has to be
  // checked for both.
  EXPECT_TRUE(UnderlayConnectionRequestTrafficClass("").Valid());
  EXPECT_FALSE(UnderlayConnectionTrafficClass("oob").Valid());
  // `oob` is a purpose of a link but not a traffic class, so a value of one type cannot be assumed
  // to be valid in the other.
  EXPECT_TRUE(LinkPurpose("oob").Valid());
  EXPECT_FALSE(UnderlayConnectionKind("").Valid());
  for (std::string_view v : {"FAIL", "PASS", "WARN"}) EXPECT_TRUE(OvnDoctorStatus(v).Valid()) << v;
  EXPECT_FALSE(OvnDoctorStatus("pass").Valid());
  EXPECT_TRUE(OvnTopologyNodeKind("floatingIp").Valid());
  // This kind is spelled in camel case, `floatingIp`, while the reachability values below use
  // hyphens, so the hyphenated form must be refused here.
  EXPECT_FALSE(OvnTopologyNodeKind("floating-ip").Valid());
  EXPECT_TRUE(OvnTopologyEdgeKind("boundTo").Valid());
  EXPECT_TRUE(ReachabilityHopStage("switch-load-balancer").Valid());
  EXPECT_TRUE(ReachabilityCorroborationOutcome("not-run").Valid());
  EXPECT_TRUE(AdminReachabilityEndpointKind("vpn-client-cidr").Valid());
  EXPECT_TRUE(NetworkDNSStatusDefaultResolverPolicy("dead-recursor-vip-no-fallback").Valid());
  EXPECT_TRUE(RecursorReplicaHealthState("not-answering").Valid());
  EXPECT_TRUE(UpstreamDNSServersSource("environment").Valid());
  // The two source enumerations differ: `environment` is a source of the upstream servers but not
  // of the recursor settings.
  EXPECT_FALSE(RecursorSettingsSource("environment").Valid());
  EXPECT_TRUE(HostInterfacePendingRoles("storage").Valid());
  EXPECT_FALSE(HostInterfacePendingRoles("mgmt").Valid());
  EXPECT_TRUE(HostInterfaceObservedRoles("lb-mgmt").Valid());
  // This value has an underscore where the signal name below has hyphens; the separator is part of
  // the text that has to match.
  EXPECT_TRUE(UnderlayDeclaredNetworkSource("data_ip").Valid());
  EXPECT_TRUE(UnderlayFabricSignalName("ceph-cluster-network").Valid());
  EXPECT_TRUE(MetaFipPoolState("draining").Valid());
}

}  // namespace
}  // namespace gen
