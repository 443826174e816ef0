// The DNS requests as the client builds them: query order and escaping (the
// resolver rules' required vpcId, the paging keys), integer identifiers in
// paths, and required and optional keys of the request bodies.
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/dns.gen.h"
#include "api/tests/area_requests.h"

namespace gen {
namespace {

using areatest::BodyOf;
using areatest::kServer;
using areatest::PathOf;
using areatest::QueryOf;

// --- Query strings and path escaping ------------------------------------

TEST(DnsRequests, QueryOrderAndEscaping) {
  // The largest id is 9223372036854775807, far above 2^53, the point up to which a double holds
  // every integer. A builder that passed ids through a double would round this one to
  // 9223372036854775808, and the path row further down would catch it.
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // The leading /base can come only from kServer, so these rows also check that a path prefix on
  // the server address survives in front of the API path. The row with project "p 1" cannot use
  // this string and spells its whole path out.
  const std::string dns = "/base/v1/projects/p1/dns";
  // Each row holds a label, a callable that builds one request, the expected escaped path and the
  // expected query without its question mark. Nothing is built until the loop below calls the row.
  // Parameter records are locals of the callables because the builders take a pointer to them,
  // which has to stay valid until the builder returns.
  const areatest::QueryCase cases[] = {
      // Zones and record sets: limit, then page_token.
      {"ListZones without a record", [] { return NewListZonesRequest(kServer, "p1", nullptr); }, dns + "/zones", ""},
      {"ListZones limit 0 alone",
       [] {
         // Zero counts as a set value: presence decides whether the key is sent, not whether the
         // number is non-zero. Testing the value itself would drop the key and give an empty
         // query.
         ListZonesParams p{.Limit = 0};
         return NewListZonesRequest(kServer, "p1", &p);
       },
       dns + "/zones", "limit=0"},
      {"ListZones limit then an escaped page_token",
       [] {
         // In the query a blank becomes +, a slash %2F and an ampersand %26, so "a b/c&d" travels
         // as a+b%2Fc%26d. A bare ampersand would end the token at "c" and start a second key
         // named d.
         ListZonesParams p{.Limit = 10, .PageToken = "a b/c&d"};
         return NewListZonesRequest(kServer, "p1", &p);
       },
       dns + "/zones", "limit=10&page_token=a+b%2Fc%26d"},
      {"ListRecordSets page_token alone",
       [] {
         // With the first key left out, the second one opens the query, so no stray ampersand may
         // stand before page_token.
         ListRecordSetsParams p{.PageToken = "t"};
         return NewListRecordSetsRequest(kServer, "p1", "z-1", &p);
       },
       dns + "/zones/z-1/recordsets", "page_token=t"},
      // Resolver rules: the VPC is in the query, required.
      {"GetResolverRule with an empty vpcId still sends the key",
       [] {
         // The record is passed but VpcId keeps its default, the empty string. A required key is
         // written whatever its value, hence "vpcId=". The next row passes a null pointer instead,
         // and then even the required key is missing, without the build failing.
         GetResolverRuleParams p;
         return NewGetResolverRuleRequest(kServer, "p1", 7, &p);
       },
       dns + "/resolver-rules/7", "vpcId="},
      {"GetResolverRule without a record sends no query", [] { return NewGetResolverRuleRequest(kServer, "p1", 7, nullptr); },
       dns + "/resolver-rules/7", ""},
      {"DeleteResolverRule with its VPC",
       [] {
         // Deletion names the VPC in the query too: the rule's integer id goes into the path and
         // the VPC beside it.
         DeleteResolverRuleParams p{.VpcId = "vpc-1"};
         return NewDeleteResolverRuleRequest(kServer, "p1", 7, &p);
       },
       dns + "/resolver-rules/7", "vpcId=vpc-1"},
      {"ListResolverRules with an empty vpcId",
       [] {
         // The same rule holds for the list call: a required vpcId that was not filled in shows up
         // as an empty value and is not left out.
         ListResolverRulesParams p;
         return NewListResolverRulesRequest(kServer, "p1", &p);
       },
       dns + "/resolver-rules", "vpcId="},
      {"ListRecursorStatuses with vpcId unset",
       [] {
         // For this call vpcId is optional, so an untouched record gives no query at all, unlike
         // the resolver rule records above, whose default still sends the key.
         ListRecursorStatusesParams p;
         return NewListRecursorStatusesRequest(kServer, "p1", &p);
       },
       dns + "/recursors", ""},
      {"ListRecursorStatuses escapes a blank and an ampersand",
       [] {
         // "v 1&x" becomes v+1%26x, which shows that vpcId goes through the same escaping as
         // page_token.
         ListRecursorStatusesParams p{.VpcId = "v 1&x"};
         return NewListRecursorStatusesRequest(kServer, "p1", &p);
       },
       dns + "/recursors", "vpcId=v+1%26x"},
      // Inbound endpoints: optional vpcId, sent also when empty.
      {"ListResolverInboundEndpoints without a record", [] { return NewListResolverInboundEndpointsRequest(kServer, "p1", nullptr); },
       dns + "/resolver-inbound-endpoints", ""},
      {"ListResolverInboundEndpoints with vpcId unset",
       [] {
         // Passing a record with nothing set must give the same request as passing a null pointer,
         // which the row before this one checks.
         ListResolverInboundEndpointsParams p;
         return NewListResolverInboundEndpointsRequest(kServer, "p1", &p);
       },
       dns + "/resolver-inbound-endpoints", ""},
      {"ListResolverInboundEndpoints with an empty vpcId",
       [] {
         // Setting the optional value to an empty string differs from leaving it unset: this row
         // expects "vpcId=" where the previous one expects no query.
         ListResolverInboundEndpointsParams p{.VpcId = ""};
         return NewListResolverInboundEndpointsRequest(kServer, "p1", &p);
       },
       dns + "/resolver-inbound-endpoints", "vpcId="},
      // Firewall rule groups: paging keys without a next-page token.
      {"ListFirewallRuleGroups limit 25 then page_token",
       [] {
         // Both keys are set, so this row fixes their order: limit comes first and page_token
         // follows after an ampersand.
         ListFirewallRuleGroupsParams p{.Limit = 25, .PageToken = "tok"};
         return NewListFirewallRuleGroupsRequest(kServer, "p1", &p);
       },
       dns + "/firewall-rule-groups", "limit=25&page_token=tok"},
      {"ListFirewallRuleGroups page_token alone",
       [] {
         // Leaving limit unset must not put limit=0 in front of the token.
         ListFirewallRuleGroupsParams p{.PageToken = "tok"};
         return NewListFirewallRuleGroupsRequest(kServer, "p1", &p);
       },
       dns + "/firewall-rule-groups", "page_token=tok"},
      {"ListFirewallRuleGroups limit 0",
       [] {
         // As with zones, a limit of 0 is sent because it was set, which keeps it apart from the
         // unset limit in the next row.
         ListFirewallRuleGroupsParams p{.Limit = 0};
         return NewListFirewallRuleGroupsRequest(kServer, "p1", &p);
       },
       dns + "/firewall-rule-groups", "limit=0"},
      {"ListFirewallRuleGroups with nothing set",
       [] {
         // Both fields are optional here, so the default record adds nothing to the path.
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
  // The trace names the row in any failure message, since all rows share the same assertion lines.
  // A wrong path or query lets the loop go on to the next row, but a request that could not be
  // built ends the whole test.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = c.build();
    // This has to stay an ASSERT and come before the comparisons, because they dereference the
    // result, which holds a request only on success.
    ASSERT_TRUE(request) << request.error().Text();
    // The path is compared in its escaped form. Here a blank is %20, not the + used in queries,
    // and a slash inside an id is %2F: "zone/a" stays one segment as zone%2Fa, where a decoded
    // comparison could not tell it from two segments.
    EXPECT_EQ(PathOf(request->url), c.path);
    EXPECT_EQ(QueryOf(request->url), c.query);
  }
}

// --- Request bodies -----------------------------------------------------

JSONValue ParsedOrNull(std::string_view text) {
  // Lets a table row build a JSON value inside an expression, where a gtest ASSERT cannot stand.
  // Text that does not parse gives a default JSONValue, so a typo in a row shows up as a body
  // mismatch and not as a parse error.
  auto v = ParseJSON(text);
  return v ? *v : JSONValue();
}

// Compares bodies as text, so key order matters: the expected strings list their keys
// alphabetically at every level. Required keys appear even with default values, while optional
// keys appear once they are set, including when set to 0, false or an empty list.
TEST(DnsRequests, RequiredKeysAlwaysOptionalKeysWhenSet) {
  // The rows fill the request records with designated initializers, which C++ accepts only in the
  // order the members are declared. Members that are not named keep their defaults, and that is
  // what the rows about unset keys rely on.
  const areatest::BodyCase cases[] = {
      // Zones and record sets.
      {"CreateZone with only a name", [] { return NewCreateZoneRequest(kServer, "p1", CreateZoneRequest{.Name = "example.com"}); },
       "POST", R"({"name":"example.com"})"},
      {"a private zone names its VPC",
       [] {
         // DefaultTtl is set to 0 and must still reach the body, while the row above leaves it
         // unset and expects no defaultTtl key.
         return NewCreateZoneRequest(kServer, "p1",
                                     CreateZoneRequest{.DefaultTtl = 0, .Name = "int.", .Visibility = CreateZoneRequestVisibility::kPrivate,
                                                       .VpcId = "vpc-1"});
       },
       "POST", R"({"defaultTtl":0,"name":"int.","visibility":"private","vpcId":"vpc-1"})"},
      {"UpdateZone with nothing set", [] { return NewUpdateZoneRequest(kServer, "p1", "z-1", UpdateZoneRequest{}); }, "PATCH", R"({})"},
      {"UpdateZone sends free-form tags as they are, and dnssecEnabled false",
       [] {
         // Tags are arbitrary JSON: the number, the boolean, the nested object and the null inside
         // the array all have to survive. The keys go in as n, b, o and come out as b, n, o, while
         // the array keeps its order.
         return NewUpdateZoneRequest(kServer, "p1", "z-1",
                                     UpdateZoneRequest{.DnssecEnabled = false,
                                                       .Tags = ParsedOrNull(R"({"n":1.5,"b":true,"o":{"x":[1,null]}})")});
       },
       "PATCH", R"({"dnssecEnabled":false,"tags":{"b":true,"n":1.5,"o":{"x":[1,null]}}})"},
      {"RotateZoneDnssecKey without a role is the empty object",
       [] { return NewRotateZoneDnssecKeyRequest(kServer, "p1", "z-1", RotateZoneDnssecKeyJSONRequestBody{}); }, "POST", R"({})"},
      {"RotateZoneDnssecKey of the zsk",
       [] {
         // The enumeration constant is written as its lowercase wire text, "zsk". Without a role,
         // as in the row above, the body is still an empty object and not an empty string.
         return NewRotateZoneDnssecKeyRequest(kServer, "p1", "z-1",
                                              RotateZoneDnssecKeyJSONBody{.Role = RotateZoneDnssecKeyJSONBodyRole::kZsk});
       },
       "POST", R"({"role":"zsk"})"},
      {"CreateRecordSet with only name and type",
       [] {
         // No ttl, records or routing policy is set, so none may appear; a default such as "ttl":0
         // would tell the platform something the caller never said.
         return NewCreateRecordSetRequest(kServer, "p1", "z-1", CreateRecordSetRequest{.Name = "www", .Type = CreateRecordSetRequestType::kA});
       },
       "POST", R"({"name":"www","type":"A"})"},
      {"CreateRecordSet of an alias with weighted records",
       [] {
         // Covers nesting: an object and a list of objects inside the body follow the same rules
         // as the top level. The health check id must keep all 19 digits, which a detour through a
         // double would change, and the weight of 0 must be sent because it was set.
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
         // List::Empty() is a list that was set and has no elements, written as []. A default
         // list, as in the row above, is written as null, so the two must not be swapped when a
         // row is edited.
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
         // With every optional field given, enabled false still has to appear. Region and path are
         // left out of the previous row's body, whereas the four required keys are there as empty
         // strings and a zero port.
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
         // A factor of 0.25 has an exact binary value, so the expected text does not hang on how a
         // rounded double is printed.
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
         // Three cases meet in one body: forwardTls is set to false and sent, recurse is unset and
         // left out, and the required forwardTo is an empty list and so [] where the row above
         // expects null.
         return NewCreateResolverRuleRequest(
             kServer, "p1",
             CreateResolverRuleRequest{.Domain = "d", .ForwardTls = false, .ForwardTo = List<std::string>::Empty(), .VpcId = "v"});
       },
       "POST", R"({"domain":"d","forwardTls":false,"forwardTo":[],"vpcId":"v"})"},
      {"CreateResolverRule with recurse and two targets",
       [] {
         // The two targets must keep the order in which the caller gave them. This time forwardTls
         // is the unset flag and is missing from the body.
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
         // Empty tags are written as the object {}, and empty security groups as the array [].
         // Both keys are optional, so they would vanish if the fields were left unset instead of
         // being given Empty().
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
         // In this PATCH, unset and empty mean different requests: the row above sends {} and
         // mentions no groups, while this one sends an explicit empty list. Unlike the required
         // lists, an unset optional list is left out and not written as null.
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
         // The same distinction as for a record set's records: Empty() gives [], while the default
         // list in the row above gives null.
         return NewPutFirewallRuleGroupDomainsRequest(kServer, "p1", "g-1",
                                                      PutFirewallDomainsRequest{.Domains = List<FirewallDomain>::Empty()});
       },
       "PUT", R"({"domains":[]})"},
      {"PutFirewallRuleGroupDomains sends actions outside the enumeration unchanged",
       [] {
         // Actions are open strings, so a plain "quarantine" can stand beside the constant for
         // "block" and is sent as written. The builder neither rejects nor replaces a value it has
         // no constant for, and the two entries keep their order.
         return NewPutFirewallRuleGroupDomainsRequest(
             kServer, "p1", "g-1",
             PutFirewallDomainsRequest{.Domains = {FirewallDomain{.Action = FirewallDomainAction::kBlock, .Domain = "bad.example"},
                                                   FirewallDomain{.Action = "quarantine", .Domain = "odd.example"}}});
       },
       "PUT", R"({"domains":[{"action":"block","domain":"bad.example"},{"action":"quarantine","domain":"odd.example"}]})"},
  };
  // Works like the loop over the query rows, but checks method, content type and body; the paths
  // of these requests are not compared here.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = c.build();
    // Stops the test before the result is dereferenced, and prints the builder's own error text
    // together with the row's name.
    ASSERT_TRUE(request) << request.error().Text();
    EXPECT_EQ(request->method, c.method);
    // The header is required for every row, including those whose body is just {}.
    EXPECT_EQ(request->header.Get("Content-Type"), "application/json");
    // An exact text comparison also catches an extra key, such as an unset optional one sent as
    // null, which looking up the expected keys one by one would miss.
    EXPECT_EQ(BodyOf(*request), c.body);
  }
}

}  // namespace
}  // namespace gen
