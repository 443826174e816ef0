// What is particular to the DNS operations of the client, without the wire:
// the operations the area holds, the deletes and reads sent without a body,
// and the enumerations. Query order and escaping and the request bodies are
// in dns_requests_test.cpp; against the fake platform over loopback HTTP,
// the typed field that each declared status fills is in
// dns_answers_test.cpp, the decoding of the zones and records in
// dns_zones_test.cpp, dns_health_test.cpp and dns_resolver_test.cpp.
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

using areatest::kServer;

// --- The operations of the area -----------------------------------------

const std::vector<areatest::DescribedOp>& DnsOperations() {
  // Each row is the operation name, its method and its path template. Both tests below compare all
  // three as exact text, so a placeholder must be spelled as in the descriptions, for example
  // {ruleId} and not {id}. A new operation needs a row here and a change to both counts of 40 in
  // the next test.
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
  // The vector is built on the first call and lives until the program ends, so the reference and
  // iterators into it stay valid.
  return ops;
}

// Compares the table with the area's description in both directions, so an operation added,
// dropped or changed on either side is reported by name.
TEST(DnsOperations, AreaHoldsExactlyTheDnsOperations) {
  // Two separate calls supply begin and end. That works only because DnsOperations returns a
  // reference to one vector; returned by value, the iterators would belong to different vectors.
  std::set<areatest::DescribedOp> want(DnsOperations().begin(), DnsOperations().end());
  // The set drops repeated rows, so a row pasted twice in place of another gives 39 here and stops
  // the test before the comparison.
  ASSERT_EQ(want.size(), 40u);
  std::set<areatest::DescribedOp> got;
  // The name with its method and path is rebuilt in the shape of a table row, so that the two sets
  // can be compared directly.
  for (const auto& [name, op] : areatest::AreaOperations("dns")) got.insert({name, op.first, op.second});
  EXPECT_EQ(got.size(), 40u);
  // The sizes alone are not enough: if one method changed from PUT to PATCH, both sets would still
  // hold 40. The changed operation then shows up twice, as missing with the old method and as
  // unexpected with the new one.
  for (const auto& op : want) EXPECT_TRUE(got.count(op)) << "missing: " << op.name << " " << op.method << " " << op.path;
  for (const auto& op : got) EXPECT_TRUE(want.count(op)) << "unexpected: " << op.name << " " << op.method << " " << op.path;
}

// Checks the same table against a second source, the list of operations for the whole platform,
// which also holds operations outside DNS.
TEST(DnsOperations, EveryOneIsInThePlatformsOperationList) {
  const auto platform = areatest::PlatformOperations();
  // Without the list there is nothing to compare, so the test is reported as skipped; going on
  // would report all forty rows as failures.
  if (platform.empty()) GTEST_SKIP() << "operations.tsv is not beside the descriptions";
  std::set<areatest::DescribedOp> listed;
  // Two views of one list: whole rows for looking up each DNS operation, and the bare names under
  // the DNS prefix for finding operations the table lacks.
  std::set<std::string> dns_names_listed;
  for (const auto& [name, op] : platform) {
    // The closing slash keeps out a sibling whose name merely starts with dns: ".../dns/zones"
    // matches, but a path such as ".../dnsx/zones" would not.
    if (op.second.starts_with("/v1/projects/{projectId}/dns/")) dns_names_listed.insert(name);
    listed.insert({name, op.first, op.second});
  }
  for (const auto& op : DnsOperations()) EXPECT_TRUE(listed.count(op)) << op.name << " " << op.method << " " << op.path;
  // Every platform operation under a project's /dns/ is described here.
  std::set<std::string> described;
  // Names are enough for this direction, since the loop above has already compared the method and
  // path of each row.
  for (const auto& op : DnsOperations()) described.insert(op.name);
  EXPECT_EQ(dns_names_listed, described);
}

// --- Requests without a body -------------------------------------------------

TEST(DnsRequests, DeletesAndReadsSendNoBodyAndNoContentType) {
  // The builders take different arguments, some string ids, some integer ids and some query
  // parameters, so each row wraps its call in a function without arguments and one loop can run
  // them all.
  struct BodilessCase {
    const char* name;
    std::function<base::Result<base::http::Request>()> build;
    std::string method;
  };
  // Only the requests are built here; nothing is sent. Health checks and resolver rules take an
  // integer id, and the null pointer for the resolver rule stands for no query parameters.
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
    // The checks below do not name the operation, so the trace is what tells which row failed.
    SCOPED_TRACE(name);
    auto request = build();
    // A failed build has no request to look at, so the test ends here, before the checks that
    // dereference it.
    ASSERT_TRUE(request) << request.error().Text();
    EXPECT_EQ(request->method, method);
    // A null body means that there is none at all, which is different from a body of length zero
    // or an empty JSON object.
    EXPECT_EQ(request->body, nullptr);
    // A content type would describe a body that is not there, so the header must be absent as
    // well.
    EXPECT_FALSE(request->header.Has("Content-Type"));
  }
}

// --- Enumerations ------------------------------------------------------------

TEST(DnsModels, ValidKnowsEveryValueAndNothingElse) {
  // The record type read back and the type in the create request are two separate enumerations, so
  // each value is tried on both to catch one falling behind the other.
  for (std::string_view v : {"A", "DS", "MX", "NS", "TXT", "AAAA", "CNAME"}) {
    EXPECT_TRUE(RecordSetType(v).Valid()) << v;
    EXPECT_TRUE(CreateRecordSetRequestType(v).Valid()) << v;
  }
  // Matching is exact and respects case: "a" and "cname" are refused although "A" and "CNAME" are
  // known, and SRV is simply not in the list.
  for (std::string_view v : {"a", "cname", "SRV", ""}) EXPECT_FALSE(RecordSetType(v).Valid()) << v;
  // The known spelling has an underscore, so the same word with a hyphen is refused.
  EXPECT_TRUE(ZoneDNSSECKeyState("pre_published").Valid());
  EXPECT_FALSE(ZoneDNSSECKeyState("pre-published").Valid());
  // ZoneDnssecState and ZoneDNSSECState are distinct types whose names differ only in case; both
  // must accept the same four states.
  for (std::string_view v : {"secure", "insecure", "pending_ds", "withdrawing"}) {
    EXPECT_TRUE(ZoneDnssecState(v).Valid()) << v;
    EXPECT_TRUE(ZoneDNSSECState(v).Valid()) << v;
  }
  // Here the known spelling is one word, the opposite of the key state above, so neither separator
  // can be assumed.
  EXPECT_TRUE(RecordSetRoutingPolicy("multivalue").Valid());
  EXPECT_FALSE(RecordSetRoutingPolicy("multi-value").Valid());
  EXPECT_TRUE(AliasTargetType("instance").Valid());
  // A latency target may probe with icmp; a health check may not.
  EXPECT_TRUE(LatencyTargetProbeProtocol("icmp").Valid());
  // The update request has its own protocol enumeration, which must accept icmp just as the type
  // read back does.
  EXPECT_TRUE(UpdateLatencyTargetRequestProbeProtocol("icmp").Valid());
  // The refusal holds both for the protocol read back and for the one in the create request.
  EXPECT_FALSE(HealthCheckProtocol("icmp").Valid());
  EXPECT_FALSE(CreateHealthCheckRequestProtocol("icmp").Valid());
  EXPECT_TRUE(UpdateHealthCheckRequestProtocol("https").Valid());
  EXPECT_TRUE(LatencyTargetResultLastStatus("error").Valid());
  EXPECT_TRUE(ResolverInboundEndpointState("available").Valid());
  // Refused values still decode elsewhere; Valid() is how a caller tells "creating", which is not
  // known here, from "available", which is.
  EXPECT_FALSE(ResolverInboundEndpointState("creating").Valid());
  for (std::string_view v : {"alert", "allow", "block"}) EXPECT_TRUE(FirewallDomainAction(v).Valid()) << v;
  // The upper-case form of an accepted action is refused, as case counts here too.
  EXPECT_FALSE(FirewallDomainAction("BLOCK").Valid());
}

}  // namespace
}  // namespace gen
