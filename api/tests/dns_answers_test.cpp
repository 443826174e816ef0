// The typed field that each declared status of the DNS operations fills,
// against the fake platform over loopback HTTP.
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
#include "api/tests/dns_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Against the fake platform ------------------------------------------

using areatest::DnsOverHTTP;
using areatest::kDNSSEC;
using areatest::kHealthCheck;
using areatest::kInboundEndpoint;
using areatest::kLatencyTarget;
using areatest::kRecordSet;
using areatest::kResolverRule;
using areatest::kZone;
// A small rule group in the shape the create operation returns. The 201 and 202 rows of
// CreateFirewallRuleGroup both serve it under application/json, so the status is the only thing
// that differs between them. With 201 it must fill JSON201, and with 202 it must fill nothing,
// although the body could be decoded just as well. Keep it valid for the type behind JSON201: a
// body that fails to decode would break the first row and leave the second with nothing to prove.
constexpr const char* kFirewallRuleGroup = R"({"id":"g-1","name":"blocklist","projectId":"p1"})";
// A problem document that two GetZone rows serve with status 404 under different content types.
// Under application/json it must fill ApplicationproblemJSON404, so the field's name does not mean
// that only application/problem+json is accepted. Under text/plain the same bytes must fill
// nothing. As the status and the body are equal in both rows, the difference in outcome can only
// come from the Content-Type. The code and status inside the text agree with the 404 of the reply,
// so keep them in step when this constant is reused for another status.
constexpr const char* kProblemAsJSON =
    R"({"code":"NOT_FOUND","requestId":"r-1","status":404,"title":"Not Found","type":"about:blank"})";

// Two conditions decide whether a typed field is filled: the operation declares exactly that
// status, and the answer is JSON. Being a success is not enough. CreateZone declares 201, so a 200
// with a perfectly good zone leaves JSON201 empty, and RotateZoneDnssecKey likewise takes 202 but
// not 200. Nor is the right status enough: CreateHealthCheck answered 201 as text/plain fills
// nothing. A caller must therefore be ready for a response in which none of the typed fields is
// set, and look at the status itself in that case.
TEST_F(DnsOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  // The prefix that the rows share; p1 in it has to match the project id that the calls pass. A
  // row adds only the collection, such as /zones or /health-checks, and not the full path of its
  // request. GetZone for z-1, for example, is listed under /v1/projects/p1/dns/zones. It is a
  // std::string so that the plus signs in the rows join text; two plain literals could not be
  // added that way.
  const std::string dns = "/v1/projects/p1/dns";
  // A row reads as label, status, path, body, content type, call with its probes, and the name of
  // the field expected to be filled. The probes pair a field's name with a check that it has a
  // value, and the last column must repeat one of those names exactly, or be empty where none may
  // be filled. Only the listed fields are looked at, so a refusal row also probes its neighbours:
  // CreateZone with 429 lists 201 and 409 as well, to catch a body landing in the wrong field. The
  // names ctx and r come with the macro.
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
  // The array takes its length from its rows, so a new row needs no count changed here. Rows that
  // expect nothing for an undeclared status depend on the API description:
  // UpdateResolverInboundEndpoint and AssociateFirewallRuleGroup with 409, ListRecursorStatuses
  // with 503 and CreateLatencyTarget with 500. If one of these operations comes to declare that
  // status, its row has to gain a probe for the new field and name it in the last column. Until
  // then the row would still pass, because a field that is not probed goes unnoticed.
  ExpectStatusCases(cases);
}

}  // namespace
}  // namespace gen
