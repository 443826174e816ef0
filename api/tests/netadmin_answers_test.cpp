// The typed field that each declared status of the client VPN and network
// administration operations fills, against the fake platform over loopback
// HTTP; the administration's updates answer 202 and declare different
// errors.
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
using areatest::kSettings;

// Answer body for both AuthorizeClientVpnIngress success rows. Served with 202 as application/json
// it must fill JSON202; the same bytes with the same 202 as text/plain must fill nothing, so the
// content type alone decides between the two rows. The adjacent raw strings join with nothing
// between them, which is why the first piece ends in the comma that separates projectId from
// targetCidr. Dropping that comma would break the JSON and with it the row that expects a filled
// field.
constexpr const char* kRule =
    R"({"clientVpnEndpointId":"cvpn-1","createdAt":"2024-05-01T10:00:00Z","id":"rule-1","principalType":"all","projectId":"p1",)"
    R"("targetCidr":"10.0.0.0/16","updatedAt":"2024-05-01T10:00:00Z"})";
// Served with 202 to UpdateDNSResolverRuleNetworks, which must decode it into JSON202. The
// matching read, GetDNSResolverRuleNetworks, is exercised only with a 503 and does not use this
// body. The networks array carries one entry, well under the stated maximum of 16, so the decoder
// has to read an array element as well as a plain number.
constexpr const char* kNetworks = R"({"maxNetworks":16,"networks":["192.168.0.0/16"]})";
// Body of the GetDNSUpstreamServers row, where a 200 must fill JSON200. It has the deepest nesting
// of the bodies defined here: status is an object inside the object and holds its own nodes array,
// so the second piece has to close two braces. The empty health and nodes arrays are written out
// rather than left off. The numbers describe an unfinished rollout, with 0 of 3 expected nodes
// converged under the phase "converging". The update rows for the same servers answer 409 and 503
// and do not use it.
constexpr const char* kUpstreams =
    R"({"fallback":true,"generation":7,"health":[],"maxServers":4,"servers":["192.0.2.53"],"set":true,"source":"seed",)"
    R"("status":{"nodes":[],"nodesConverged":0,"nodesExpected":3,"phase":"converging","recursors":2,"recursorsConverged":0}})";
// Served twice to GetNetworkDNSStatus, both times with status 200, to separate the media type from
// the status. Under application/problem+json it still fills JSON200, because a success field
// accepts a JSON type other than plain application/json; ApplicationproblemJSON503 is watched in
// that row and must stay empty, since the status and not the problem type selects the field. Under
// text/plain the same body fills nothing.
constexpr const char* kDNSStatus =
    R"({"defaultResolverPolicy":"recursor-vip","detail":"ok","fallbackDnsServers":[],"healthy":true,"recursorEnabled":true})";
// Served to EnableSubnetOpsAccess under two statuses with the same content type. A 202 must fill
// JSON202, while a 200 must leave it empty, so a well-formed body does not make up for a success
// status the operation does not declare. The subnetId in the body is the "subnet-1" that the calls
// pass. The comma closing the first piece is needed, as the two raw strings are joined with no
// separator.
constexpr const char* kOpsAccess =
    R"({"hostIfaceName":"ops0","hostIp":"10.0.1.250","hostMac":"02:00:00:00:00:fa","lsName":"ls-subnet-1","lspName":"lsp-ops0",)"
    R"("subnetId":"subnet-1"})";
// Served to PutUnderlayConnection under 201, which must fill nothing, and under 200, which must
// fill JSON200. This operation declares the plain 200 even though it is a write, unlike the DNS
// updates that declare 202. The nodeId and name repeat the "node-1" and "eth1" arguments of the
// calls, so keep them in step when changing either side. The addresses array is present but empty.
constexpr const char* kConnection = R"({"addresses":[],"interface":"eth1","kind":"ethernet","name":"eth1","nodeId":"node-1"})";
// One pool body shared by two operations that declare different success statuses:
// CreateMetaFipPool must place it in JSON201 for a 201, and UpdateMetaFipPool in JSON200 for a
// 200. Its id is the "pool-1" that the update and delete calls pass. The delete rows never use it;
// their non-JSON 409 carries the text "in use" instead. An edit here therefore affects both the
// create and the update row.
constexpr const char* kMetaFipPoolBody =
    R"({"carvePrefix":28,"cidr":"203.0.113.0/24","createdAt":"2024-05-01T10:00:00Z","id":"pool-1","region":"r1","state":"active"})";

// Checks that an answer fills the typed field of its own declared status and no other watched
// field. Rows named "declares no ..." cover the opposite case: the answer's status has no field in
// that operation's response type, so the row watches the fields that do exist and expects them all
// to stay empty. For example, 409 fills ApplicationproblemJSON409 for UpdateDNSRecursorSettings,
// yet fills nothing for UpdateDNSUpstreamServers, which is watched for JSON202, 400 and 503.
// Requests are value-initialized, because the rows vary the answer and not the input.
TEST_F(NetadminOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  // Collection path shared by all client VPN rows, including those for rules, routes, target
  // networks and connections. Calls that act on a single item, such as the delete of "cvpn-1",
  // still give this collection path and not the item's own path. The "p1" segment repeats the
  // project argument passed in every one of those calls, so the two must change together.
  const std::string cvpn = "/v1/projects/p1/network/client-vpn-endpoints";
  // Base path of the administration rows, each of which appends its area, such as "/dns" or
  // "/underlay". It is a std::string so that + can join it to a literal; two character pointers
  // could not be added. Reads and updates of recursor settings, upstream servers and resolver rule
  // networks share "/dns", while GetNetworkDNSStatus has its own "/dns-status", which begins with
  // the same characters.
  const std::string admin = "/v1/admin/network";
  // Each row gives, in this order, a label, the status to answer, the path, the body, its content
  // type, the call with the fields to watch, and the name of the one field expected to be filled,
  // left empty when none should be. The watched names are typed by hand beside their has_value()
  // checks, so name and member must agree, and the expected name must match one of them exactly.
  // With several fields watched, a row also catches an answer landing in the wrong one.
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
  // The fixture's helper does the work: the table above only describes calls, and this body holds
  // no checks of its own. Every row has to run under its own answer, because neighbouring rows
  // reuse a path with different statuses; the first three "/dns" rows answer 202, 200 and 409 in
  // turn. To cover another status or operation, add a row to the table, with no further code
  // needed here.
  ExpectStatusCases(cases);
}

}  // namespace
}  // namespace gen
