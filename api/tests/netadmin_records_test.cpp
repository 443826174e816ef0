// The network administration's records as they come from the fake platform
// over loopback HTTP: the nested diagnostic records.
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
using areatest::kSettings;

// Runs the client's typed calls against canned JSON answers and checks that nested objects, lists,
// optional fields and enumerations come out as records. The one test goes through seven steps in
// sequence: `Answer` sets status, path and body, the matching call on `client_` takes that answer,
// and the expectations read the decoded `JSON200`. `Answer` has to come before its call, because
// the given answer is a one-time fault of the fake. Two steps also look at the newest entry of
// `fake_.Requests()`, which has to be read before the next call is made.
TEST_F(NetadminOverHTTP, AdministrationRecordsDecodeAsNested) {
  Answer(200, "/v1/admin/network/address-map",
         R"({"truncated":false,"entries":[{"cidr":"203.0.113.0/24","kind":"meta-fip-pool","owner":"platform","purpose":"fip",
              "scope":"global","capacity":{"allocated":10,"free":240,"total":250}}]})");
  auto map = client_.GetNetworkAddressMapWithResponse(ctx_, nullptr);
  // There are two ways to fail: the call itself returns an error, whose text is printed, or a
  // response arrives without a decoded 200 body, and then the raw body is printed. The assertion
  // ends the test here because the lines below dereference `JSON200`.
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
  // The slash of the supernet is sent as %2F, and `Region`, which was left unset, adds no key.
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
  // The `switch` object in the answer has no `detail` key, so the optional field stays unset and
  // the decode still succeeds.
  EXPECT_FALSE(rec.Switch->Detail);
  ASSERT_EQ(rec.Replicas.size(), 1u);
  ASSERT_TRUE(rec.Replicas[0].Health.Upstreams);
  // This `answering` is a flag, while the one in the recursor's own upstreams is a count, 5 out of
  // 6 asked, so the two nested types must stay distinct.
  EXPECT_TRUE((*rec.Replicas[0].Health.Upstreams)[0].Answering);
  ASSERT_EQ(rec.Upstreams.size(), 1u);
  EXPECT_EQ(rec.Upstreams[0].Answering, 5);
  EXPECT_EQ(rec.Upstreams[0].State.value, "half-open");
  // An unknown state does not fail the decode: the text `half-open` is kept in `value`, and
  // `Valid()` tells that it is outside the enumeration.
  EXPECT_FALSE(rec.Upstreams[0].State.Valid());
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(rec.Placement.ReadyNodes, (List<std::string>{"n1", "n2"}));

  Answer(200, "/v1/admin/network/dns/recursor-settings", kSettings);
  auto settings = client_.GetDNSRecursorSettingsWithResponse(ctx_);
  ASSERT_TRUE(settings && settings->JSON200);
  ASSERT_TRUE(settings->JSON200->Status);
  EXPECT_EQ(settings->JSON200->Status->Phase, RecursorSettingsStatusPhase::kConverging);
  // The outer `generation` in `kSettings` is 3, so a 2 here shows that the value was read from the
  // nested `status`.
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
  // The answer has no `query` key, and the field then reads as JSON null instead of making the
  // whole decode fail.
  EXPECT_TRUE(a.Query.IsNull());
  EXPECT_EQ(a.Reason, ReachabilityBlockReason::kAclDeny);
  // These three are optional and are dereferenced below, so the test must stop here if one is
  // unset.
  ASSERT_TRUE(a.Caveats && a.Corroboration && a.Return);
  EXPECT_EQ((*a.Caveats)[0], ReachabilityCaveat::kConntrackNotModeled);
  EXPECT_EQ(a.Corroboration->Outcome, ReachabilityCorroborationOutcome::kDropped);
  EXPECT_FALSE(a.Corroboration->Flow || a.Corroboration->Raw);
  EXPECT_EQ(a.Return->Direction.value, "sideways");
  EXPECT_FALSE(a.Return->Direction.Valid());
  // The second hop has an action and a stage outside the enumerations, yet it must stay in the
  // list.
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
  // Parameters left unset add no key: `chassisId` and `includeSouthbound` would stand between
  // these two.
  EXPECT_EQ(fake_.Requests().back().query, "vpcId=vpc-1&includeOvs=true");
  EXPECT_FALSE(t.Diagnostics.Warning || t.Diagnostics.Warnings || t.Diagnostics.NotImplemented);
  EXPECT_EQ(t.Raw.OvnNb.Acls, 12);
  // `logicalRouters` is not in the answer's `ovnNb`, so a 0 here cannot be told from a 0 that was
  // sent.
  EXPECT_EQ(t.Raw.OvnNb.LogicalRouters, 0);
  EXPECT_EQ(t.Raw.OvnNb.PortGroups, 0);
  EXPECT_EQ(t.Raw.OvnSb.Chassis, 2);
  EXPECT_EQ(t.Raw.OvnSb.PortBindings, 0);
  ASSERT_EQ(t.Edges.size(), 1u);
  EXPECT_EQ(t.Edges[0].Kind, OvnTopologyEdgeKind::kBoundTo);
  ASSERT_EQ(t.Nodes.size(), 2u);
  ASSERT_TRUE(t.Nodes[0].Attributes);
  // The attributes are looked up by key and converted on reading, since one object holds both a
  // string, `mac`, and a boolean, `up`.
  EXPECT_TRUE(t.Nodes[0].Attributes->Find("up")->AsBool());
  EXPECT_FALSE(t.Nodes[1].Attributes || t.Nodes[1].Name);

  Answer(200, "/v1/admin/network/ovn/doctor",
         R"({"overall":"WARN","checks":[{"detail":"ok","name":"nb-connected","status":"PASS"},
             {"detail":"stale","name":"port-bindings","status":"WARN","offenders":["lsp-1"],"ticket":"T-1"}]})");
  auto doctor = client_.GetOvnDoctorWithResponse(ctx_);
  ASSERT_TRUE(doctor && doctor->JSON200);
  EXPECT_EQ(doctor->JSON200->Overall, OvnDoctorStatus::kWARN);
  ASSERT_EQ(doctor->JSON200->Checks.size(), 2u);
  // The first check has neither key. The second one has both, and its single offender is compared
  // below.
  EXPECT_FALSE(doctor->JSON200->Checks[0].Offenders || doctor->JSON200->Checks[0].Ticket);
  EXPECT_EQ(doctor->JSON200->Checks[1].Offenders, (List<std::string>{"lsp-1"}));
}

}  // namespace
}  // namespace gen
