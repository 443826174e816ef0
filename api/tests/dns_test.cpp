// What is particular to the DNS operations of the client: the operations the
// area holds, query order and escaping (the resolver rules' required vpcId,
// the paging keys), integer identifiers in paths, required and optional keys
// of the request bodies, the typed field that each declared status fills,
// and the decoding of the zone's free-form tags and of the records' integer
// identifiers, the latter against the fake platform over loopback HTTP.
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/dns.gen.h"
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

const std::vector<areatest::DescribedOp>& DnsOperations() {
  static const std::vector<areatest::DescribedOp> ops = {
      // Zones, DNSSEC and record sets.
      {"ListZones", "GET", "/v1/projects/{projectId}/dns/zones"},
      {"CreateZone", "POST", "/v1/projects/{projectId}/dns/zones"},
      {"DeleteZone", "DELETE", "/v1/projects/{projectId}/dns/zones/{zoneId}"},
      {"GetZone", "GET", "/v1/projects/{projectId}/dns/zones/{zoneId}"},
      {"UpdateZone", "PATCH", "/v1/projects/{projectId}/dns/zones/{zoneId}"},
      {"GetZoneDnssec", "GET", "/v1/projects/{projectId}/dns/zones/{zoneId}/dnssec"},
      {"RotateZoneDnssecKey", "POST", "/v1/projects/{projectId}/dns/zones/{zoneId}/dnssec/rotate"},
      {"ListRecordSets", "GET", "/v1/projects/{projectId}/dns/zones/{zoneId}/recordsets"},
      {"CreateRecordSet", "POST", "/v1/projects/{projectId}/dns/zones/{zoneId}/recordsets"},
      {"DeleteRecordSet", "DELETE", "/v1/projects/{projectId}/dns/zones/{zoneId}/recordsets/{recordSetId}"},
      {"GetRecordSet", "GET", "/v1/projects/{projectId}/dns/zones/{zoneId}/recordsets/{recordSetId}"},
      {"ChangeRecordSetRecords", "PUT", "/v1/projects/{projectId}/dns/zones/{zoneId}/recordsets/{recordSetId}/records"},
      // Health checks and latency targets.
      {"ListHealthChecks", "GET", "/v1/projects/{projectId}/dns/health-checks"},
      {"CreateHealthCheck", "POST", "/v1/projects/{projectId}/dns/health-checks"},
      {"DeleteHealthCheck", "DELETE", "/v1/projects/{projectId}/dns/health-checks/{healthCheckId}"},
      {"GetHealthCheck", "GET", "/v1/projects/{projectId}/dns/health-checks/{healthCheckId}"},
      {"UpdateHealthCheck", "PATCH", "/v1/projects/{projectId}/dns/health-checks/{healthCheckId}"},
      {"ListLatencyTargets", "GET", "/v1/projects/{projectId}/dns/latency-targets"},
      {"CreateLatencyTarget", "POST", "/v1/projects/{projectId}/dns/latency-targets"},
      {"DeleteLatencyTarget", "DELETE", "/v1/projects/{projectId}/dns/latency-targets/{latencyTargetId}"},
      {"GetLatencyTarget", "GET", "/v1/projects/{projectId}/dns/latency-targets/{latencyTargetId}"},
      {"UpdateLatencyTarget", "PATCH", "/v1/projects/{projectId}/dns/latency-targets/{latencyTargetId}"},
      // Resolver rules and recursor status.
      {"ListRecursorStatuses", "GET", "/v1/projects/{projectId}/dns/recursors"},
      {"ListResolverRules", "GET", "/v1/projects/{projectId}/dns/resolver-rules"},
      {"CreateResolverRule", "POST", "/v1/projects/{projectId}/dns/resolver-rules"},
      {"DeleteResolverRule", "DELETE", "/v1/projects/{projectId}/dns/resolver-rules/{ruleId}"},
      {"GetResolverRule", "GET", "/v1/projects/{projectId}/dns/resolver-rules/{ruleId}"},
      // Resolver inbound endpoints.
      {"ListResolverInboundEndpoints", "GET", "/v1/projects/{projectId}/dns/resolver-inbound-endpoints"},
      {"CreateResolverInboundEndpoint", "POST", "/v1/projects/{projectId}/dns/resolver-inbound-endpoints"},
      {"DeleteResolverInboundEndpoint", "DELETE", "/v1/projects/{projectId}/dns/resolver-inbound-endpoints/{resolverEndpointId}"},
      {"GetResolverInboundEndpoint", "GET", "/v1/projects/{projectId}/dns/resolver-inbound-endpoints/{resolverEndpointId}"},
      {"UpdateResolverInboundEndpoint", "PATCH", "/v1/projects/{projectId}/dns/resolver-inbound-endpoints/{resolverEndpointId}"},
      // Firewall rule groups.
      {"ListFirewallRuleGroups", "GET", "/v1/projects/{projectId}/dns/firewall-rule-groups"},
      {"CreateFirewallRuleGroup", "POST", "/v1/projects/{projectId}/dns/firewall-rule-groups"},
      {"DeleteFirewallRuleGroup", "DELETE", "/v1/projects/{projectId}/dns/firewall-rule-groups/{groupId}"},
      {"GetFirewallRuleGroup", "GET", "/v1/projects/{projectId}/dns/firewall-rule-groups/{groupId}"},
      {"AssociateFirewallRuleGroup", "POST", "/v1/projects/{projectId}/dns/firewall-rule-groups/{groupId}/associations"},
      {"DisassociateFirewallRuleGroup", "DELETE", "/v1/projects/{projectId}/dns/firewall-rule-groups/{groupId}/associations/{vpcId}"},
      {"PutFirewallRuleGroupDomains", "PUT", "/v1/projects/{projectId}/dns/firewall-rule-groups/{groupId}/domains"},
      {"ListManagedFirewallRuleGroups", "GET", "/v1/projects/{projectId}/dns/managed-firewall-rule-groups"},
  };
  return ops;
}

TEST(DnsOperations, AreaHoldsExactlyTheDnsOperations) {
  std::set<areatest::DescribedOp> want(DnsOperations().begin(), DnsOperations().end());
  ASSERT_EQ(want.size(), 40u);
  std::set<areatest::DescribedOp> got;
  for (const auto& [name, op] : areatest::AreaOperations("dns")) got.insert({name, op.first, op.second});
  EXPECT_EQ(got.size(), 40u);
  for (const auto& op : want) EXPECT_TRUE(got.count(op)) << "missing: " << op.name << " " << op.method << " " << op.path;
  for (const auto& op : got) EXPECT_TRUE(want.count(op)) << "unexpected: " << op.name << " " << op.method << " " << op.path;
}

TEST(DnsOperations, EveryOneIsInThePlatformsOperationList) {
  const auto platform = areatest::PlatformOperations();
  if (platform.empty()) GTEST_SKIP() << "operations.tsv is not beside the descriptions";
  std::set<areatest::DescribedOp> listed;
  std::set<std::string> dns_names_listed;
  for (const auto& [name, op] : platform) {
    if (op.second.starts_with("/v1/projects/{projectId}/dns/")) dns_names_listed.insert(name);
    listed.insert({name, op.first, op.second});
  }
  for (const auto& op : DnsOperations()) EXPECT_TRUE(listed.count(op)) << op.name << " " << op.method << " " << op.path;
  // Every platform operation under a project's /dns/ is described here.
  std::set<std::string> described;
  for (const auto& op : DnsOperations()) described.insert(op.name);
  EXPECT_EQ(dns_names_listed, described);
}

// --- Query strings and path escaping ------------------------------------

TEST(DnsRequests, QueryOrderAndEscaping) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const std::string dns = "/base/v1/projects/p1/dns";
  const areatest::QueryCase cases[] = {
      // Zones and record sets: limit, then page_token.
      {"ListZones without a record", [] { return NewListZonesRequest(kServer, "p1", nullptr); }, dns + "/zones", ""},
      {"ListZones limit 0 alone",
       [] {
         ListZonesParams p{.Limit = 0};
         return NewListZonesRequest(kServer, "p1", &p);
       },
       dns + "/zones", "limit=0"},
      {"ListZones limit then an escaped page_token",
       [] {
         ListZonesParams p{.Limit = 10, .PageToken = "a b/c&d"};
         return NewListZonesRequest(kServer, "p1", &p);
       },
       dns + "/zones", "limit=10&page_token=a+b%2Fc%26d"},
      {"ListRecordSets page_token alone",
       [] {
         ListRecordSetsParams p{.PageToken = "t"};
         return NewListRecordSetsRequest(kServer, "p1", "z-1", &p);
       },
       dns + "/zones/z-1/recordsets", "page_token=t"},
      // Resolver rules: the VPC is in the query, required.
      {"GetResolverRule with an empty vpcId still sends the key",
       [] {
         GetResolverRuleParams p;
         return NewGetResolverRuleRequest(kServer, "p1", 7, &p);
       },
       dns + "/resolver-rules/7", "vpcId="},
      {"GetResolverRule without a record sends no query", [] { return NewGetResolverRuleRequest(kServer, "p1", 7, nullptr); },
       dns + "/resolver-rules/7", ""},
      {"DeleteResolverRule with its VPC",
       [] {
         DeleteResolverRuleParams p{.VpcId = "vpc-1"};
         return NewDeleteResolverRuleRequest(kServer, "p1", 7, &p);
       },
       dns + "/resolver-rules/7", "vpcId=vpc-1"},
      {"ListResolverRules with an empty vpcId",
       [] {
         ListResolverRulesParams p;
         return NewListResolverRulesRequest(kServer, "p1", &p);
       },
       dns + "/resolver-rules", "vpcId="},
      {"ListRecursorStatuses with vpcId unset",
       [] {
         ListRecursorStatusesParams p;
         return NewListRecursorStatusesRequest(kServer, "p1", &p);
       },
       dns + "/recursors", ""},
      {"ListRecursorStatuses escapes a blank and an ampersand",
       [] {
         ListRecursorStatusesParams p{.VpcId = "v 1&x"};
         return NewListRecursorStatusesRequest(kServer, "p1", &p);
       },
       dns + "/recursors", "vpcId=v+1%26x"},
      // Inbound endpoints: optional vpcId, sent also when empty.
      {"ListResolverInboundEndpoints without a record", [] { return NewListResolverInboundEndpointsRequest(kServer, "p1", nullptr); },
       dns + "/resolver-inbound-endpoints", ""},
      {"ListResolverInboundEndpoints with vpcId unset",
       [] {
         ListResolverInboundEndpointsParams p;
         return NewListResolverInboundEndpointsRequest(kServer, "p1", &p);
       },
       dns + "/resolver-inbound-endpoints", ""},
      {"ListResolverInboundEndpoints with an empty vpcId",
       [] {
         ListResolverInboundEndpointsParams p{.VpcId = ""};
         return NewListResolverInboundEndpointsRequest(kServer, "p1", &p);
       },
       dns + "/resolver-inbound-endpoints", "vpcId="},
      // Firewall rule groups: paging keys without a next-page token.
      {"ListFirewallRuleGroups limit 25 then page_token",
       [] {
         ListFirewallRuleGroupsParams p{.Limit = 25, .PageToken = "tok"};
         return NewListFirewallRuleGroupsRequest(kServer, "p1", &p);
       },
       dns + "/firewall-rule-groups", "limit=25&page_token=tok"},
      {"ListFirewallRuleGroups page_token alone",
       [] {
         ListFirewallRuleGroupsParams p{.PageToken = "tok"};
         return NewListFirewallRuleGroupsRequest(kServer, "p1", &p);
       },
       dns + "/firewall-rule-groups", "page_token=tok"},
      {"ListFirewallRuleGroups limit 0",
       [] {
         ListFirewallRuleGroupsParams p{.Limit = 0};
         return NewListFirewallRuleGroupsRequest(kServer, "p1", &p);
       },
       dns + "/firewall-rule-groups", "limit=0"},
      {"ListFirewallRuleGroups with nothing set",
       [] {
         ListFirewallRuleGroupsParams p;
         return NewListFirewallRuleGroupsRequest(kServer, "p1", &p);
       },
       dns + "/firewall-rule-groups", ""},
      // Paths: integer identifiers in decimal, strings as one segment each.
      {"the largest health check id in full", [=] { return NewGetHealthCheckRequest(kServer, "p1", kMax); },
       dns + "/health-checks/9223372036854775807", ""},
      {"a negative latency target id", [] { return NewDeleteLatencyTargetRequest(kServer, "p1", -3); },
       dns + "/latency-targets/-3", ""},
      {"zone and record set ids are escaped in their own segments",
       [] { return NewGetRecordSetRequest(kServer, "p 1", "zone/a", "rs b"); },
       "/base/v1/projects/p%201/dns/zones/zone%2Fa/recordsets/rs%20b", ""},
      {"the VPC of a disassociation is the last segment",
       [] { return NewDisassociateFirewallRuleGroupRequest(kServer, "p1", "g-1", "vpc/1"); },
       dns + "/firewall-rule-groups/g-1/associations/vpc%2F1", ""},
      {"ChangeRecordSetRecords under the set's records",
       [] { return NewChangeRecordSetRecordsRequest(kServer, "p1", "z-1", "rs-1", ChangeRecordSetRecordsRequest{}); },
       dns + "/zones/z-1/recordsets/rs-1/records", ""},
      {"RotateZoneDnssecKey under the zone's dnssec",
       [] { return NewRotateZoneDnssecKeyRequest(kServer, "p1", "z-1", RotateZoneDnssecKeyJSONRequestBody{}); },
       dns + "/zones/z-1/dnssec/rotate", ""},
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

JSONValue ParsedOrNull(std::string_view text) {
  auto v = ParseJSON(text);
  return v ? *v : JSONValue();
}

TEST(DnsRequests, RequiredKeysAlwaysOptionalKeysWhenSet) {
  const areatest::BodyCase cases[] = {
      // Zones and record sets.
      {"CreateZone with only a name", [] { return NewCreateZoneRequest(kServer, "p1", CreateZoneRequest{.Name = "example.com"}); },
       "POST", R"({"name":"example.com"})"},
      {"a private zone names its VPC",
       [] {
         return NewCreateZoneRequest(kServer, "p1",
                                     CreateZoneRequest{.DefaultTtl = 0, .Name = "int.", .Visibility = CreateZoneRequestVisibility::kPrivate,
                                                       .VpcId = "vpc-1"});
       },
       "POST", R"({"defaultTtl":0,"name":"int.","visibility":"private","vpcId":"vpc-1"})"},
      {"UpdateZone with nothing set", [] { return NewUpdateZoneRequest(kServer, "p1", "z-1", UpdateZoneRequest{}); }, "PATCH", R"({})"},
      {"UpdateZone sends free-form tags as they are, and dnssecEnabled false",
       [] {
         return NewUpdateZoneRequest(kServer, "p1", "z-1",
                                     UpdateZoneRequest{.DnssecEnabled = false,
                                                       .Tags = ParsedOrNull(R"({"n":1.5,"b":true,"o":{"x":[1,null]}})")});
       },
       "PATCH", R"({"dnssecEnabled":false,"tags":{"b":true,"n":1.5,"o":{"x":[1,null]}}})"},
      {"RotateZoneDnssecKey without a role is the empty object",
       [] { return NewRotateZoneDnssecKeyRequest(kServer, "p1", "z-1", RotateZoneDnssecKeyJSONRequestBody{}); }, "POST", R"({})"},
      {"RotateZoneDnssecKey of the zsk",
       [] {
         return NewRotateZoneDnssecKeyRequest(kServer, "p1", "z-1",
                                              RotateZoneDnssecKeyJSONBody{.Role = RotateZoneDnssecKeyJSONBodyRole::kZsk});
       },
       "POST", R"({"role":"zsk"})"},
      {"CreateRecordSet with only name and type",
       [] {
         return NewCreateRecordSetRequest(kServer, "p1", "z-1", CreateRecordSetRequest{.Name = "www", .Type = CreateRecordSetRequestType::kA});
       },
       "POST", R"({"name":"www","type":"A"})"},
      {"CreateRecordSet of an alias with weighted records",
       [] {
         CreateRecordSetRequest r{.AliasTarget = AliasTarget{.Id = "fip-1", .Type = AliasTargetType::kFip},
                                  .Name = "api",
                                  .Records = List<RecordInput>{RecordInput{.Content = "203.0.113.7",
                                                          .HealthCheckId = std::numeric_limits<std::int64_t>::max(),
                                                          .Weight = 0}},
                                  .RoutingPolicy = CreateRecordSetRequestRoutingPolicy::kWeighted,
                                  .Ttl = 60,
                                  .Type = CreateRecordSetRequestType::kA};
         return NewCreateRecordSetRequest(kServer, "p1", "z-1", r);
       },
       "POST",
       R"({"aliasTarget":{"id":"fip-1","type":"fip"},"name":"api",)"
       R"("records":[{"content":"203.0.113.7","healthCheckId":9223372036854775807,"weight":0}],)"
       R"("routingPolicy":"weighted","ttl":60,"type":"A"})"},
      {"CreateRecordSet sends a type outside the enumeration unchanged",
       [] { return NewCreateRecordSetRequest(kServer, "p1", "z-1", CreateRecordSetRequest{.Name = "s", .Type = "SRV"}); }, "POST",
       R"({"name":"s","type":"SRV"})"},
      {"ChangeRecordSetRecords with a list never set sends null",
       [] { return NewChangeRecordSetRecordsRequest(kServer, "p1", "z-1", "rs-1", ChangeRecordSetRecordsRequest{}); }, "PUT",
       R"({"records":null})"},
      {"ChangeRecordSetRecords with an empty list sends []",
       [] {
         return NewChangeRecordSetRecordsRequest(kServer, "p1", "z-1", "rs-1",
                                                 ChangeRecordSetRecordsRequest{.Records = List<RecordInput>::Empty()});
       },
       "PUT", R"({"records":[]})"},
      // Health checks and latency targets.
      {"CreateHealthCheck always carries address, name, port and protocol",
       [] { return NewCreateHealthCheckRequest(kServer, "p1", CreateHealthCheckRequest{}); }, "POST",
       R"({"address":"","name":"","port":0,"protocol":""})"},
      {"CreateHealthCheck with its optional settings",
       [] {
         return NewCreateHealthCheckRequest(
             kServer, "p1",
             CreateHealthCheckRequest{.Address = "10.0.0.5", .Enabled = false, .ExpectedStatus = 200, .Name = "web", .Path = "/healthz",
                                      .Port = 443, .Protocol = CreateHealthCheckRequestProtocol::kHttps, .Region = "r1"});
       },
       "POST",
       R"({"address":"10.0.0.5","enabled":false,"expectedStatus":200,"name":"web","path":"/healthz","port":443,"protocol":"https","region":"r1"})"},
      {"UpdateHealthCheck with only enabled false",
       [] { return NewUpdateHealthCheckRequest(kServer, "p1", 5, UpdateHealthCheckRequest{.Enabled = false}); }, "PATCH",
       R"({"enabled":false})"},
      {"UpdateHealthCheck with nothing set", [] { return NewUpdateHealthCheckRequest(kServer, "p1", 5, UpdateHealthCheckRequest{}); },
       "PATCH", R"({})"},
      {"CreateLatencyTarget always carries address, name and probeProtocol",
       [] { return NewCreateLatencyTargetRequest(kServer, "p1", CreateLatencyTargetRequest{}); }, "POST",
       R"({"address":"","name":"","probeProtocol":""})"},
      {"CreateLatencyTarget probing with icmp and a smoothing factor",
       [] {
         return NewCreateLatencyTargetRequest(kServer, "p1",
                                              CreateLatencyTargetRequest{.Address = "198.51.100.1", .EwmaAlpha = 0.25, .Name = "edge",
                                                                         .ProbeProtocol = CreateLatencyTargetRequestProbeProtocol::kIcmp});
       },
       "POST", R"({"address":"198.51.100.1","ewmaAlpha":0.25,"name":"edge","probeProtocol":"icmp"})"},
      {"UpdateLatencyTarget with only probePort 0",
       [] { return NewUpdateLatencyTargetRequest(kServer, "p1", 9, UpdateLatencyTargetRequest{.ProbePort = 0}); }, "PATCH",
       R"({"probePort":0})"},
      // Resolver rules.
      {"CreateResolverRule with neither flag and forwardTo never set",
       [] { return NewCreateResolverRuleRequest(kServer, "p1", CreateResolverRuleRequest{.Domain = "corp.example", .VpcId = "vpc-1"}); },
       "POST", R"({"domain":"corp.example","forwardTo":null,"vpcId":"vpc-1"})"},
      {"CreateResolverRule with forwardTls false and an empty forwardTo",
       [] {
         return NewCreateResolverRuleRequest(
             kServer, "p1",
             CreateResolverRuleRequest{.Domain = "d", .ForwardTls = false, .ForwardTo = List<std::string>::Empty(), .VpcId = "v"});
       },
       "POST", R"({"domain":"d","forwardTls":false,"forwardTo":[],"vpcId":"v"})"},
      {"CreateResolverRule with recurse and two targets",
       [] {
         return NewCreateResolverRuleRequest(
             kServer, "p1", CreateResolverRuleRequest{.Domain = "d", .ForwardTo = {"10.0.0.2", "192.0.2.53"}, .Recurse = true, .VpcId = "v"});
       },
       "POST", R"({"domain":"d","forwardTo":["10.0.0.2","192.0.2.53"],"recurse":true,"vpcId":"v"})"},
      // Resolver inbound endpoints.
      {"CreateResolverInboundEndpoint with its two required keys",
       [] { return NewCreateResolverInboundEndpointRequest(kServer, "p1", CreateResolverInboundEndpointRequest{}); }, "POST",
       R"({"floatingIPId":"","vpcId":""})"},
      {"CreateResolverInboundEndpoint with empty lists and tags",
       [] {
         return NewCreateResolverInboundEndpointRequest(
             kServer, "p1",
             CreateResolverInboundEndpointRequest{.AllowedCidrs = List<std::string>{"198.51.100.0/24"}, .FloatingIPId = "fip-1",
                                                  .SecurityGroupIds = List<std::string>::Empty(), .Tags = Tags::Empty(), .VpcId = "vpc-1"});
       },
       "POST", R"({"allowedCidrs":["198.51.100.0/24"],"floatingIPId":"fip-1","securityGroupIds":[],"tags":{},"vpcId":"vpc-1"})"},
      {"UpdateResolverInboundEndpoint with no security groups set",
       [] { return NewUpdateResolverInboundEndpointRequest(kServer, "p1", "rie-1", UpdateEndpointSecurityGroupsRequest{}); }, "PATCH",
       R"({})"},
      {"UpdateResolverInboundEndpoint clearing the security groups",
       [] {
         return NewUpdateResolverInboundEndpointRequest(kServer, "p1", "rie-1",
                                                        UpdateEndpointSecurityGroupsRequest{.SecurityGroupIds = List<std::string>::Empty()});
       },
       "PATCH", R"({"securityGroupIds":[]})"},
      // Firewall rule groups.
      {"CreateFirewallRuleGroup carries an empty name",
       [] { return NewCreateFirewallRuleGroupRequest(kServer, "p1", CreateFirewallRuleGroupRequest{}); }, "POST", R"({"name":""})"},
      {"AssociateFirewallRuleGroup carries an empty vpcId",
       [] { return NewAssociateFirewallRuleGroupRequest(kServer, "p1", "g-1", AssociateFirewallRequest{}); }, "POST", R"({"vpcId":""})"},
      {"PutFirewallRuleGroupDomains with a list never set sends null",
       [] { return NewPutFirewallRuleGroupDomainsRequest(kServer, "p1", "g-1", PutFirewallDomainsRequest{}); }, "PUT",
       R"({"domains":null})"},
      {"PutFirewallRuleGroupDomains with an empty list sends []",
       [] {
         return NewPutFirewallRuleGroupDomainsRequest(kServer, "p1", "g-1",
                                                      PutFirewallDomainsRequest{.Domains = List<FirewallDomain>::Empty()});
       },
       "PUT", R"({"domains":[]})"},
      {"PutFirewallRuleGroupDomains sends actions outside the enumeration unchanged",
       [] {
         return NewPutFirewallRuleGroupDomainsRequest(
             kServer, "p1", "g-1",
             PutFirewallDomainsRequest{.Domains = {FirewallDomain{.Action = FirewallDomainAction::kBlock, .Domain = "bad.example"},
                                                   FirewallDomain{.Action = "quarantine", .Domain = "odd.example"}}});
       },
       "PUT", R"({"domains":[{"action":"block","domain":"bad.example"},{"action":"quarantine","domain":"odd.example"}]})"},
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

TEST(DnsRequests, DeletesAndReadsSendNoBodyAndNoContentType) {
  struct BodilessCase {
    const char* name;
    std::function<base::Result<base::http::Request>()> build;
    std::string method;
  };
  const BodilessCase cases[] = {
      {"DeleteZone", [] { return NewDeleteZoneRequest(kServer, "p1", "z-1"); }, "DELETE"},
      {"DeleteRecordSet", [] { return NewDeleteRecordSetRequest(kServer, "p1", "z-1", "rs-1"); }, "DELETE"},
      {"GetZoneDnssec", [] { return NewGetZoneDnssecRequest(kServer, "p1", "z-1"); }, "GET"},
      {"DeleteHealthCheck", [] { return NewDeleteHealthCheckRequest(kServer, "p1", 1); }, "DELETE"},
      {"DeleteResolverRule", [] { return NewDeleteResolverRuleRequest(kServer, "p1", 1, nullptr); }, "DELETE"},
      {"DeleteResolverInboundEndpoint", [] { return NewDeleteResolverInboundEndpointRequest(kServer, "p1", "rie-1"); }, "DELETE"},
      {"DisassociateFirewallRuleGroup", [] { return NewDisassociateFirewallRuleGroupRequest(kServer, "p1", "g-1", "vpc-1"); }, "DELETE"},
      {"ListManagedFirewallRuleGroups", [] { return NewListManagedFirewallRuleGroupsRequest(kServer, "p1"); }, "GET"},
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

TEST(DnsModels, ValidKnowsEveryValueAndNothingElse) {
  for (std::string_view v : {"A", "DS", "MX", "NS", "TXT", "AAAA", "CNAME"}) {
    EXPECT_TRUE(RecordSetType(v).Valid()) << v;
    EXPECT_TRUE(CreateRecordSetRequestType(v).Valid()) << v;
  }
  for (std::string_view v : {"a", "cname", "SRV", ""}) EXPECT_FALSE(RecordSetType(v).Valid()) << v;
  EXPECT_TRUE(ZoneDNSSECKeyState("pre_published").Valid());
  EXPECT_FALSE(ZoneDNSSECKeyState("pre-published").Valid());
  for (std::string_view v : {"secure", "insecure", "pending_ds", "withdrawing"}) {
    EXPECT_TRUE(ZoneDnssecState(v).Valid()) << v;
    EXPECT_TRUE(ZoneDNSSECState(v).Valid()) << v;
  }
  EXPECT_TRUE(RecordSetRoutingPolicy("multivalue").Valid());
  EXPECT_FALSE(RecordSetRoutingPolicy("multi-value").Valid());
  EXPECT_TRUE(AliasTargetType("instance").Valid());
  // A latency target may probe with icmp; a health check may not.
  EXPECT_TRUE(LatencyTargetProbeProtocol("icmp").Valid());
  EXPECT_TRUE(UpdateLatencyTargetRequestProbeProtocol("icmp").Valid());
  EXPECT_FALSE(HealthCheckProtocol("icmp").Valid());
  EXPECT_FALSE(CreateHealthCheckRequestProtocol("icmp").Valid());
  EXPECT_TRUE(UpdateHealthCheckRequestProtocol("https").Valid());
  EXPECT_TRUE(LatencyTargetResultLastStatus("error").Valid());
  EXPECT_TRUE(ResolverInboundEndpointState("available").Valid());
  EXPECT_FALSE(ResolverInboundEndpointState("creating").Valid());
  for (std::string_view v : {"alert", "allow", "block"}) EXPECT_TRUE(FirewallDomainAction(v).Valid()) << v;
  EXPECT_FALSE(FirewallDomainAction("BLOCK").Valid());
}

// --- Against the fake platform ------------------------------------------

class DnsOverHTTP : public areatest::FaultingTest {};

constexpr const char* kZone = R"({"id":"z-1","name":"example.com.","projectId":"p1","state":"active"})";
constexpr const char* kDNSSEC =
    R"({"actionRequired":false,"enabled":true,"parentHosted":false,"state":"pending_ds","summary":"publish the DS","zoneId":"z-1"})";
constexpr const char* kRecordSet = R"({"id":"rs-1","name":"www","projectId":"p1","ttl":60,"type":"A","zoneId":"z-1"})";
constexpr const char* kHealthCheck =
    R"({"address":"10.0.0.5","enabled":true,"id":5,"name":"web","port":80,"projectId":"p1","protocol":"http"})";
constexpr const char* kLatencyTarget = R"({"address":"10.0.0.5","enabled":true,"id":9,"name":"edge","probeProtocol":"tcp","projectId":"p1"})";
constexpr const char* kResolverRule =
    R"({"blockedTargets":[],"domain":"corp.example","forwardTls":false,"forwardTo":["10.0.0.2"],"id":42,"recurse":false,"vpcId":"vpc-1"})";
constexpr const char* kInboundEndpoint =
    R"({"createdAt":"2024-05-01T10:00:00Z","floatingIPId":"fip-1","id":"rie-1","projectId":"p1","state":"available",)"
    R"("updatedAt":"2024-05-01T10:00:00Z","vpcId":"vpc-1"})";
constexpr const char* kFirewallRuleGroup = R"({"id":"g-1","name":"blocklist","projectId":"p1"})";
constexpr const char* kProblemAsJSON =
    R"({"code":"NOT_FOUND","requestId":"r-1","status":404,"title":"Not Found","type":"about:blank"})";

TEST_F(DnsOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  const std::string dns = "/v1/projects/p1/dns";
  const areatest::StatusCase cases[] = {
      // Zones, DNSSEC and record sets.
      {"DeleteZone answered 204", 204, dns + "/zones", "", "",
       AREATEST_CALL(DeleteZoneWithResponse(ctx, "p1", "z-1"), {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"DeleteZone refused with 403", 403, dns + "/zones", "", "",
       AREATEST_CALL(DeleteZoneWithResponse(ctx, "p1", "z-1"), {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "ApplicationproblemJSON403"},
      {"GetZone 404 under application/json", 404, dns + "/zones", kProblemAsJSON, "application/json",
       AREATEST_CALL(GetZoneWithResponse(ctx, "p1", "z-1"), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "ApplicationproblemJSON404"},
      {"GetZone 404 under text/plain fills nothing", 404, dns + "/zones", kProblemAsJSON, "text/plain",
       AREATEST_CALL(GetZoneWithResponse(ctx, "p1", "z-1"), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"CreateZone created", 201, dns + "/zones", kZone, "application/json",
       AREATEST_CALL(CreateZoneWithResponse(ctx, "p1", CreateZoneRequest{.Name = "example.com."}), {"JSON201", r->JSON201.has_value()}),
       "JSON201"},
      {"CreateZone answered 200 fills nothing", 200, dns + "/zones", kZone, "application/json",
       AREATEST_CALL(CreateZoneWithResponse(ctx, "p1", CreateZoneRequest{.Name = "example.com."}), {"JSON201", r->JSON201.has_value()}), ""},
      {"CreateZone refused with 429", 429, dns + "/zones", "", "",
       AREATEST_CALL(CreateZoneWithResponse(ctx, "p1", CreateZoneRequest{.Name = "example.com."}), {"JSON201", r->JSON201.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()},
                     {"ApplicationproblemJSON429", r->ApplicationproblemJSON429.has_value()}),
       "ApplicationproblemJSON429"},
      {"RotateZoneDnssecKey accepted", 202, dns + "/zones", kDNSSEC, "application/json",
       AREATEST_CALL(RotateZoneDnssecKeyWithResponse(ctx, "p1", "z-1", RotateZoneDnssecKeyJSONRequestBody{}),
                     {"JSON202", r->JSON202.has_value()}, {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "JSON202"},
      {"RotateZoneDnssecKey answered 200 fills nothing", 200, dns + "/zones", kDNSSEC, "application/json",
       AREATEST_CALL(RotateZoneDnssecKeyWithResponse(ctx, "p1", "z-1", RotateZoneDnssecKeyJSONRequestBody{}),
                     {"JSON202", r->JSON202.has_value()}),
       ""},
      {"CreateRecordSet refused with 409", 409, dns + "/zones", "", "",
       AREATEST_CALL(CreateRecordSetWithResponse(ctx, "p1", "z-1", CreateRecordSetRequest{}), {"JSON201", r->JSON201.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "ApplicationproblemJSON409"},
      {"DeleteRecordSet 404", 404, dns + "/zones", "", "",
       AREATEST_CALL(DeleteRecordSetWithResponse(ctx, "p1", "z-1", "rs-1"),
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "ApplicationproblemJSON404"},
      {"ChangeRecordSetRecords answered with the set", 200, dns + "/zones", kRecordSet, "application/json",
       AREATEST_CALL(ChangeRecordSetRecordsWithResponse(ctx, "p1", "z-1", "rs-1", ChangeRecordSetRecordsRequest{}),
                     {"JSON200", r->JSON200.has_value()}, {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()}),
       "JSON200"},
      {"ListZones declares 400", 400, dns + "/zones", "", "",
       AREATEST_CALL(ListZonesWithResponse(ctx, "p1", nullptr), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()}),
       "ApplicationproblemJSON400"},
      // Health checks and latency targets.
      {"DeleteHealthCheck answered 204", 204, dns + "/health-checks", "", "",
       AREATEST_CALL(DeleteHealthCheckWithResponse(ctx, "p1", 5), {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"DeleteHealthCheck 404", 404, dns + "/health-checks", "", "",
       AREATEST_CALL(DeleteHealthCheckWithResponse(ctx, "p1", 5), {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "ApplicationproblemJSON404"},
      {"CreateHealthCheck 201 that is not JSON fills nothing", 201, dns + "/health-checks", kHealthCheck, "text/plain",
       AREATEST_CALL(CreateHealthCheckWithResponse(ctx, "p1", CreateHealthCheckRequest{}), {"JSON201", r->JSON201.has_value()}), ""},
      {"UpdateHealthCheck refused with 409", 409, dns + "/health-checks", "", "",
       AREATEST_CALL(UpdateHealthCheckWithResponse(ctx, "p1", 5, UpdateHealthCheckRequest{}), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "ApplicationproblemJSON409"},
      {"CreateLatencyTarget refused with 409", 409, dns + "/latency-targets", "", "",
       AREATEST_CALL(CreateLatencyTargetWithResponse(ctx, "p1", CreateLatencyTargetRequest{}), {"JSON201", r->JSON201.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "ApplicationproblemJSON409"},
      {"CreateLatencyTarget answered 500 fills nothing", 500, dns + "/latency-targets", "", "",
       AREATEST_CALL(CreateLatencyTargetWithResponse(ctx, "p1", CreateLatencyTargetRequest{}), {"JSON201", r->JSON201.has_value()},
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       ""},
      {"GetLatencyTarget", 200, dns + "/latency-targets", kLatencyTarget, "application/json",
       AREATEST_CALL(GetLatencyTargetWithResponse(ctx, "p1", 9), {"JSON200", r->JSON200.has_value()}), "JSON200"},
      // Resolver rules.
      {"CreateResolverRule created", 201, dns + "/resolver-rules", kResolverRule, "application/json",
       AREATEST_CALL(CreateResolverRuleWithResponse(ctx, "p1", CreateResolverRuleRequest{}), {"JSON201", r->JSON201.has_value()}),
       "JSON201"},
      {"CreateResolverRule refused with 429", 429, dns + "/resolver-rules", "", "",
       AREATEST_CALL(CreateResolverRuleWithResponse(ctx, "p1", CreateResolverRuleRequest{}), {"JSON201", r->JSON201.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()},
                     {"ApplicationproblemJSON429", r->ApplicationproblemJSON429.has_value()},
                     {"ApplicationproblemJSON503", r->ApplicationproblemJSON503.has_value()}),
       "ApplicationproblemJSON429"},
      {"CreateResolverRule refused with 503", 503, dns + "/resolver-rules", "", "",
       AREATEST_CALL(CreateResolverRuleWithResponse(ctx, "p1", CreateResolverRuleRequest{}),
                     {"ApplicationproblemJSON429", r->ApplicationproblemJSON429.has_value()},
                     {"ApplicationproblemJSON503", r->ApplicationproblemJSON503.has_value()}),
       "ApplicationproblemJSON503"},
      {"DeleteResolverRule answered 204", 204, dns + "/resolver-rules", "", "",
       AREATEST_CALL(DeleteResolverRuleWithResponse(ctx, "p1", 42, nullptr),
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"DeleteResolverRule refused with 400", 400, dns + "/resolver-rules", "", "",
       AREATEST_CALL(DeleteResolverRuleWithResponse(ctx, "p1", 42, nullptr),
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "ApplicationproblemJSON400"},
      {"GetResolverRule refused with 403", 403, dns + "/resolver-rules", "", "",
       AREATEST_CALL(GetResolverRuleWithResponse(ctx, "p1", 42, nullptr), {"JSON200", r->JSON200.has_value()},
                     {"ApplicationproblemJSON403", r->ApplicationproblemJSON403.has_value()}),
       "ApplicationproblemJSON403"},
      {"ListRecursorStatuses declares no error status", 503, dns + "/recursors", "", "",
       AREATEST_CALL(ListRecursorStatusesWithResponse(ctx, "p1", nullptr), {"JSON200", r->JSON200.has_value()}), ""},
      // Resolver inbound endpoints.
      {"CreateResolverInboundEndpoint accepted", 202, dns + "/resolver-inbound-endpoints", kInboundEndpoint, "application/json",
       AREATEST_CALL(CreateResolverInboundEndpointWithResponse(ctx, "p1", CreateResolverInboundEndpointRequest{}),
                     {"JSON202", r->JSON202.has_value()}),
       "JSON202"},
      {"CreateResolverInboundEndpoint answered 201 fills nothing", 201, dns + "/resolver-inbound-endpoints", kInboundEndpoint,
       "application/json",
       AREATEST_CALL(CreateResolverInboundEndpointWithResponse(ctx, "p1", CreateResolverInboundEndpointRequest{}),
                     {"JSON202", r->JSON202.has_value()}),
       ""},
      {"DeleteResolverInboundEndpoint accepted with 202", 202, dns + "/resolver-inbound-endpoints", "", "",
       AREATEST_CALL(DeleteResolverInboundEndpointWithResponse(ctx, "p1", "rie-1"),
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       ""},
      {"DeleteResolverInboundEndpoint refused with 409", 409, dns + "/resolver-inbound-endpoints", "", "",
       AREATEST_CALL(DeleteResolverInboundEndpointWithResponse(ctx, "p1", "rie-1"),
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()},
                     {"ApplicationproblemJSON409", r->ApplicationproblemJSON409.has_value()}),
       "ApplicationproblemJSON409"},
      {"UpdateResolverInboundEndpoint declares no 409", 409, dns + "/resolver-inbound-endpoints", "", "",
       AREATEST_CALL(UpdateResolverInboundEndpointWithResponse(ctx, "p1", "rie-1", UpdateEndpointSecurityGroupsRequest{}),
                     {"JSON200", r->JSON200.has_value()}, {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"ListResolverInboundEndpoints 200 that is not JSON fills nothing", 200, dns + "/resolver-inbound-endpoints", R"({"items":[]})",
       "text/plain", AREATEST_CALL(ListResolverInboundEndpointsWithResponse(ctx, "p1", nullptr), {"JSON200", r->JSON200.has_value()}), ""},
      // Firewall rule groups.
      {"CreateFirewallRuleGroup created", 201, dns + "/firewall-rule-groups", kFirewallRuleGroup, "application/json",
       AREATEST_CALL(CreateFirewallRuleGroupWithResponse(ctx, "p1", CreateFirewallRuleGroupRequest{}), {"JSON201", r->JSON201.has_value()}),
       "JSON201"},
      {"CreateFirewallRuleGroup answered 202 fills nothing", 202, dns + "/firewall-rule-groups", kFirewallRuleGroup, "application/json",
       AREATEST_CALL(CreateFirewallRuleGroupWithResponse(ctx, "p1", CreateFirewallRuleGroupRequest{}), {"JSON201", r->JSON201.has_value()}),
       ""},
      {"AssociateFirewallRuleGroup answered 204", 204, dns + "/firewall-rule-groups", "", "",
       AREATEST_CALL(AssociateFirewallRuleGroupWithResponse(ctx, "p1", "g-1", AssociateFirewallRequest{}),
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"AssociateFirewallRuleGroup declares no 409", 409, dns + "/firewall-rule-groups", "", "",
       AREATEST_CALL(AssociateFirewallRuleGroupWithResponse(ctx, "p1", "g-1", AssociateFirewallRequest{}),
                     {"ApplicationproblemJSON400", r->ApplicationproblemJSON400.has_value()},
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       ""},
      {"DisassociateFirewallRuleGroup 404", 404, dns + "/firewall-rule-groups", "", "",
       AREATEST_CALL(DisassociateFirewallRuleGroupWithResponse(ctx, "p1", "g-1", "vpc-1"),
                     {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "ApplicationproblemJSON404"},
      {"PutFirewallRuleGroupDomains answered with the list", 200, dns + "/firewall-rule-groups", R"({"items":[]})", "application/json",
       AREATEST_CALL(PutFirewallRuleGroupDomainsWithResponse(ctx, "p1", "g-1", PutFirewallDomainsRequest{}),
                     {"JSON200", r->JSON200.has_value()}, {"ApplicationproblemJSON404", r->ApplicationproblemJSON404.has_value()}),
       "JSON200"},
      {"ListManagedFirewallRuleGroups", 200, dns + "/managed-firewall-rule-groups", R"({"items":[]})", "application/json",
       AREATEST_CALL(ListManagedFirewallRuleGroupsWithResponse(ctx, "p1"), {"JSON200", r->JSON200.has_value()}), "JSON200"},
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

TEST_F(DnsOverHTTP, ZonesArePagedAndTheirTagsKeepAnyJSON) {
  for (const char* name : {"a.example.", "b.example.", "c.example."}) {
    auto created = client_.CreateZoneWithResponse(ctx_, "p1", CreateZoneRequest{.Name = name});
    ASSERT_TRUE(created && created->JSON201) << (created ? created->Body : created.error().Text());
    EXPECT_EQ(created->JSON201->Name, name);
    EXPECT_FALSE(created->JSON201->Id.empty());
  }
  ListZonesParams first{.Limit = 2};
  auto page1 = client_.ListZonesWithResponse(ctx_, "p1", &first);
  ASSERT_TRUE(page1 && page1->JSON200) << (page1 ? page1->Body : page1.error().Text());
  ASSERT_EQ(page1->JSON200->Items.size(), 2u);
  ASSERT_TRUE(page1->JSON200->NextPageToken);
  EXPECT_EQ(fake_.Requests().back().query, "limit=2");
  ListZonesParams next{.PageToken = *page1->JSON200->NextPageToken};
  auto page2 = client_.ListZonesWithResponse(ctx_, "p1", &next);
  ASSERT_TRUE(page2 && page2->JSON200);
  ASSERT_EQ(page2->JSON200->Items.size(), 1u);
  EXPECT_EQ(page2->JSON200->Items[0].Name, "c.example.");
  EXPECT_FALSE(page2->JSON200->NextPageToken);

  fake_.Put("/v1/projects/p1/dns/zones/z-9",
            fakeapi::Json::parse(R"({"id":"z-9","name":"t.example.","projectId":"p1","state":"active","generation":9007199254740993,
              "soaMName":"ns1.t.example.","soaRName":"hostmaster.t.example.","soaSerial":2024050101,"visibility":"internal",
              "tags":{"owner":"dns","weight":3,"ok":true,"nested":{"list":[1,"two",null]}}})"));
  auto zone = client_.GetZoneWithResponse(ctx_, "p1", "z-9");
  ASSERT_TRUE(zone && zone->JSON200) << (zone ? zone->Body : zone.error().Text());
  const Zone& z = *zone->JSON200;
  EXPECT_EQ(z.Generation, 9007199254740993);
  EXPECT_EQ(z.SoaMName, "ns1.t.example.");
  EXPECT_EQ(z.SoaRName, "hostmaster.t.example.");
  EXPECT_EQ(z.SoaSerial, 2024050101);
  ASSERT_TRUE(z.Visibility);
  EXPECT_EQ(z.Visibility->value, "internal");
  EXPECT_FALSE(z.Visibility->Valid());
  EXPECT_FALSE(z.DnssecState || z.CreatedAt || z.DefaultTtl);
  ASSERT_TRUE(z.Tags && z.Tags->IsObject());
  ASSERT_NE(z.Tags->Find("weight"), nullptr);
  EXPECT_EQ(z.Tags->Find("weight")->NumberText(), "3");
  EXPECT_TRUE(z.Tags->Find("ok")->AsBool());
  EXPECT_EQ(z.Tags->Find("nested")->Dump(), R"({"list":[1,"two",null]})");
}

TEST_F(DnsOverHTTP, ABodyThatDoesNotDecodeFailsTheCall) {
  auto zone = fakeapi::Json::parse(kZone);
  zone["createdAt"] = "last tuesday";
  fake_.Put("/v1/projects/p1/dns/zones/z-1", zone);
  EXPECT_FALSE(client_.GetZoneWithResponse(ctx_, "p1", "z-1"));

  auto set = fakeapi::Json::parse(kRecordSet);
  set["ttl"] = 60.5;
  fake_.Put("/v1/projects/p1/dns/zones/z-1/recordsets/rs-1", set);
  EXPECT_FALSE(client_.GetRecordSetWithResponse(ctx_, "p1", "z-1", "rs-1"));

  // A health check's identifier is an integer: a string does not decode.
  Answer(200, "/v1/projects/p1/dns/health-checks", R"({"items":[{"id":"5","name":"x"}]})");
  EXPECT_FALSE(client_.ListHealthChecksWithResponse(ctx_, "p1"));

  // The same bytes under a status that is not declared are no error.
  Answer(500, "/v1/projects/p1/dns/health-checks", R"({"items":[{"id":"5","name":"x"}]})");
  auto undeclared = client_.ListHealthChecksWithResponse(ctx_, "p1");
  ASSERT_TRUE(undeclared) << undeclared.error().Text();
  EXPECT_FALSE(undeclared->JSON200);
  EXPECT_EQ(undeclared->StatusCode(), 500);
}

TEST_F(DnsOverHTTP, RecordSetsAndDnssecDecodeTheirIntegerIdentifiers) {
  fake_.Put("/v1/projects/p1/dns/zones/z-1/recordsets/rs-1",
            fakeapi::Json::parse(R"({"id":"rs-1","name":"www","projectId":"p1","ttl":300,"type":"SRV","zoneId":"z-1",
              "routingPolicy":"failover","aliasTarget":{"id":"lb-1","type":"lb"},"unknownKey":{"a":1},
              "records":[{"content":"10.0.0.5","id":9223372036854775807,"healthCheckId":5,"recordsetId":"rs-1"},
                         {"content":"10.0.0.6","latencyTargetId":-1,"weight":0,"geoCountry":"DE"}]})"));
  auto got = client_.GetRecordSetWithResponse(ctx_, "p1", "z-1", "rs-1");
  ASSERT_TRUE(got && got->JSON200) << (got ? got->Body : got.error().Text());
  const RecordSet& rs = *got->JSON200;
  EXPECT_EQ(rs.Type.value, "SRV");
  EXPECT_FALSE(rs.Type.Valid());
  EXPECT_EQ(rs.RoutingPolicy, RecordSetRoutingPolicy::kFailover);
  ASSERT_TRUE(rs.AliasTarget);
  EXPECT_EQ(rs.AliasTarget->Type, AliasTargetType::kLb);
  ASSERT_TRUE(rs.Records);
  ASSERT_EQ(rs.Records->size(), 2u);
  EXPECT_EQ((*rs.Records)[0].Id, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ((*rs.Records)[0].HealthCheckId, 5);
  EXPECT_EQ((*rs.Records)[0].RecordsetId, "rs-1");
  EXPECT_FALSE((*rs.Records)[0].Weight || (*rs.Records)[0].LatencyTargetId);
  EXPECT_EQ((*rs.Records)[1].LatencyTargetId, -1);
  EXPECT_EQ((*rs.Records)[1].Weight, 0);
  EXPECT_FALSE((*rs.Records)[1].Id);

  fake_.Put("/v1/projects/p1/dns/zones/z-1/dnssec",
            fakeapi::Json::parse(R"({"actionRequired":true,"enabled":true,"parentHosted":true,"state":"secure","summary":"ok",
              "zoneId":"z-1","servedFqdn":"example.com.",
              "ds":{"algorithm":13,"digest":"AB12","digestType":2,"keyTag":12345,"name":"example.com.",
                    "recordData":"12345 13 2 AB12","zoneFileLine":"example.com. IN DS 12345 13 2 AB12"},
              "keys":[{"algorithm":13,"keyTag":12345,"published":true,"publishedAt":"2024-05-01T10:00:00+02:00",
                       "role":"ksk","state":"pre-published"}]})"));
  auto dnssec = client_.GetZoneDnssecWithResponse(ctx_, "p1", "z-1");
  ASSERT_TRUE(dnssec && dnssec->JSON200) << (dnssec ? dnssec->Body : dnssec.error().Text());
  const ZoneDNSSEC& d = *dnssec->JSON200;
  EXPECT_EQ(d.State, ZoneDNSSECState::kSecure);
  EXPECT_FALSE(d.Dnskey);
  ASSERT_TRUE(d.Ds);
  EXPECT_EQ(d.Ds->KeyTag, 12345);
  EXPECT_EQ(d.Ds->ZoneFileLine, "example.com. IN DS 12345 13 2 AB12");
  ASSERT_TRUE(d.Keys);
  ASSERT_EQ(d.Keys->size(), 1u);
  EXPECT_EQ((*d.Keys)[0].Role, ZoneDNSSECKeyRole::kKsk);
  EXPECT_FALSE((*d.Keys)[0].State.Valid());
  EXPECT_EQ(FormatTime((*d.Keys)[0].PublishedAt), "2024-05-01T10:00:00+02:00");
  EXPECT_FALSE((*d.Keys)[0].RetiredAt || (*d.Keys)[0].PrunableAt);

  // The rotation without a role sends the empty object over the wire.
  Answer(202, "/v1/projects/p1/dns/zones/z-1/dnssec/rotate", kDNSSEC);
  fake_.ClearRequests();
  auto rotated = client_.RotateZoneDnssecKeyWithResponse(ctx_, "p1", "z-1", RotateZoneDnssecKeyJSONRequestBody{});
  ASSERT_TRUE(rotated && rotated->JSON202);
  EXPECT_EQ(rotated->JSON202->State, ZoneDNSSECState::kPendingDs);
  ASSERT_EQ(fake_.Requests().size(), 1u);
  EXPECT_EQ(fake_.Requests()[0].body, "{}");
}

TEST_F(DnsOverHTTP, HealthChecksAndLatencyTargetsByIntegerId) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  auto check = fakeapi::Json::parse(kHealthCheck);
  check["id"] = kMax;
  check["protocol"] = "grpc";
  check["result"] = fakeapi::Json::parse(R"({"consecutiveFailures":0,"consecutiveSuccesses":4,"healthy":true,
    "lastChangeAt":"2024-05-01T10:00:00Z","lastProbeAt":"2024-05-01T10:05:00Z"})");
  fake_.Put("/v1/projects/p1/dns/health-checks/9223372036854775807", check);
  auto got = client_.GetHealthCheckWithResponse(ctx_, "p1", kMax);
  ASSERT_TRUE(got && got->JSON200) << (got ? got->Body : got.error().Text());
  EXPECT_EQ(got->JSON200->Id, kMax);
  EXPECT_EQ(got->JSON200->Protocol.value, "grpc");
  ASSERT_TRUE(got->JSON200->Result);
  EXPECT_EQ(got->JSON200->Result->ConsecutiveSuccesses, 4);
  EXPECT_FALSE(got->JSON200->Result->LastError);
  EXPECT_EQ(fake_.Requests().back().path, "/v1/projects/p1/dns/health-checks/9223372036854775807");

  // The latest measurement carries fractional milliseconds.
  auto target = fakeapi::Json::parse(kLatencyTarget);
  target["ewmaAlpha"] = 0.3;
  target["result"] = fakeapi::Json::parse(R"({"lastProbeAt":"2024-05-01T10:05:00Z","lastStatus":"ok","rttMs":12.75,"rttMsEwma":11.5})");
  fake_.Put("/v1/projects/p1/dns/latency-targets/9", target);
  auto lt = client_.GetLatencyTargetWithResponse(ctx_, "p1", 9);
  ASSERT_TRUE(lt && lt->JSON200) << (lt ? lt->Body : lt.error().Text());
  EXPECT_EQ(lt->JSON200->EwmaAlpha, 0.3);
  ASSERT_TRUE(lt->JSON200->Result);
  EXPECT_EQ(lt->JSON200->Result->RttMs, 12.75);
  EXPECT_EQ(lt->JSON200->Result->LastStatus, LatencyTargetResultLastStatus::kOk);

  // A list whose items are null or absent is an empty list.
  for (const char* body : {R"({"items":null})", R"({})"}) {
    SCOPED_TRACE(body);
    Answer(200, "/v1/projects/p1/dns/latency-targets", body);
    auto list = client_.ListLatencyTargetsWithResponse(ctx_, "p1");
    ASSERT_TRUE(list && list->JSON200);
    EXPECT_TRUE(list->JSON200->Items.empty());
  }
}

TEST_F(DnsOverHTTP, ResolverRulesAreAddressedByVpcInTheQuery) {
  fake_.Handle("POST", "/v1/projects/{projectId}/dns/resolver-rules", [](const fakeapi::Request& request) -> std::optional<fakeapi::Reply> {
    auto body = request.JsonBody();
    if (!body) return fakeapi::ProblemReply(400, "INVALID_ARGUMENT", "not JSON");
    fakeapi::Json rule = *body;
    rule["id"] = 42;
    rule["recurse"] = rule.value("recurse", false);
    rule["forwardTls"] = rule.value("forwardTls", false);
    return fakeapi::Reply::JSON(201, rule);
  });
  auto created = client_.CreateResolverRuleWithResponse(
      ctx_, "p1", CreateResolverRuleRequest{.Domain = "corp.example", .ForwardTo = {"10.0.0.2"}, .VpcId = "vpc 1"});
  ASSERT_TRUE(created && created->JSON201) << (created ? created->Body : created.error().Text());
  EXPECT_EQ(created->JSON201->Id, 42);
  EXPECT_TRUE(created->JSON201->BlockedTargets.empty());
  EXPECT_EQ(fake_.Requests().back().body, R"({"domain":"corp.example","forwardTo":["10.0.0.2"],"vpcId":"vpc 1"})");

  fake_.Put("/v1/projects/p1/dns/resolver-rules/42", fakeapi::Json::parse(kResolverRule));
  GetResolverRuleParams where{.VpcId = created->JSON201->VpcId};
  auto read = client_.GetResolverRuleWithResponse(ctx_, "p1", created->JSON201->Id, &where);
  ASSERT_TRUE(read && read->JSON200) << (read ? read->Body : read.error().Text());
  EXPECT_EQ(read->JSON200->ForwardTo, (List<std::string>{"10.0.0.2"}));
  auto sent = fake_.Requests().back();
  EXPECT_EQ(sent.path, "/v1/projects/p1/dns/resolver-rules/42");
  EXPECT_EQ(sent.query, "vpcId=vpc+1");
  EXPECT_EQ(sent.Param("vpcId"), "vpc 1");

  DeleteResolverRuleParams del{.VpcId = "vpc-1"};
  auto deleted = client_.DeleteResolverRuleWithResponse(ctx_, "p1", 42, &del);
  ASSERT_TRUE(deleted) << deleted.error().Text();
  EXPECT_EQ(deleted->StatusCode(), 204);
  EXPECT_FALSE(deleted->ApplicationproblemJSON400 || deleted->ApplicationproblemJSON404);
  EXPECT_EQ(fake_.Requests().back().method, "DELETE");
  EXPECT_EQ(fake_.Requests().back().query, "vpcId=vpc-1");

  Answer(200, "/v1/projects/p1/dns/recursors",
         R"({"items":[{"healthy":false,"vpcId":"vpc-1","resolverAddresses":[
              {"address":"10.0.0.2","healthy":true,"subnetId":"subnet-1","checkedAt":"2024-05-01T10:00:00Z"}]}]})");
  auto recursors = client_.ListRecursorStatusesWithResponse(ctx_, "p1", nullptr);
  ASSERT_TRUE(recursors && recursors->JSON200);
  ASSERT_EQ(recursors->JSON200->Items.size(), 1u);
  EXPECT_FALSE(recursors->JSON200->Items[0].Reason);
  ASSERT_EQ(recursors->JSON200->Items[0].ResolverAddresses.size(), 1u);
  EXPECT_TRUE(recursors->JSON200->Items[0].ResolverAddresses[0].CheckedAt);
  EXPECT_FALSE(recursors->JSON200->Items[0].ResolverAddresses[0].Reason);
}

TEST_F(DnsOverHTTP, InboundEndpointsAndFirewallGroupsKeepAbsentApartFromEmpty) {
  auto endpoint = fakeapi::Json::parse(kInboundEndpoint);
  endpoint["state"] = "provisioning";
  endpoint["securityGroupIds"] = fakeapi::Json::array();
  endpoint["tags"] = {{"team", "net"}};
  fake_.Put("/v1/projects/p1/dns/resolver-inbound-endpoints/rie-1", endpoint);
  auto got = client_.GetResolverInboundEndpointWithResponse(ctx_, "p1", "rie-1");
  ASSERT_TRUE(got && got->JSON200) << (got ? got->Body : got.error().Text());
  const ResolverInboundEndpoint& e = *got->JSON200;
  EXPECT_EQ(e.State.value, "provisioning");
  EXPECT_FALSE(e.State.Valid());
  ASSERT_TRUE(e.SecurityGroupIds);
  EXPECT_TRUE(e.SecurityGroupIds->empty());
  EXPECT_FALSE(e.SubnetIds || e.NicIds || e.AllowedCidrs || e.Address || e.DeletedAt);
  ASSERT_TRUE(e.Tags);
  EXPECT_EQ(e.Tags->at("team"), "net");

  Answer(200, "/v1/projects/p1/dns/resolver-inbound-endpoints", std::string(R"({"isTruncated":true,"items":[)") + kInboundEndpoint + "]}");
  auto list = client_.ListResolverInboundEndpointsWithResponse(ctx_, "p1", nullptr);
  ASSERT_TRUE(list && list->JSON200);
  EXPECT_EQ(list->JSON200->IsTruncated, true);
  ASSERT_EQ(list->JSON200->Items.size(), 1u);

  // A group list that names a next page decodes; the token has no place in the record.
  Answer(200, "/v1/projects/p1/dns/firewall-rule-groups",
         R"({"items":[{"id":"g-1","name":"n","projectId":"p1","domainCount":2,"managed":false},
                      {"id":"g-2","name":"m","projectId":"p1","domains":[{"action":"redirect","domain":"x.example"}],"vpcIds":[]}],
             "nextPageToken":"abc"})");
  auto groups = client_.ListFirewallRuleGroupsWithResponse(ctx_, "p1", nullptr);
  ASSERT_TRUE(groups && groups->JSON200) << (groups ? groups->Body : groups.error().Text());
  ASSERT_EQ(groups->JSON200->Items.size(), 2u);
  const auto& counted = groups->JSON200->Items[0];
  EXPECT_EQ(counted.DomainCount, 2);
  EXPECT_EQ(counted.Managed, false);
  EXPECT_FALSE(counted.Domains || counted.VpcIds);
  const auto& listed = groups->JSON200->Items[1];
  ASSERT_TRUE(listed.Domains && listed.VpcIds);
  EXPECT_EQ((*listed.Domains)[0].Action.value, "redirect");
  EXPECT_FALSE((*listed.Domains)[0].Action.Valid());
  EXPECT_TRUE(listed.VpcIds->empty());
}

}  // namespace
}  // namespace gen
