// What is particular to the cluster membership operations
// (api/openapi/cluster.yaml) without the wire: the operations of the area,
// path values kept as one escaped segment, required versus optional body
// keys, what the records decode to and the enumeration over an integer. Over
// the wire, the requests are in cluster_requests_test.cpp and the answers in
// cluster_answers_test.cpp.
#include <functional>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "api/gen/cluster.gen.h"
#include "api/gen/operation_index.h"
#include "api/tests/area_requests.h"

namespace gen {
namespace {

// --- The operations of the area ----------------------------------------------

const char* const kClusterOperations[] = {
    // Join codes and node join approvals.
    "ListJoinCodes", "CreateJoinCode", "RevokeJoinCode", "ListNodeJoins", "GetNodeJoin", "ApproveNodeJoin",
    "GetNodeJoinEvents", "RejectNodeJoin", "RetryNodeJoin",
    // Node join protocol.
    "CheckJoinCode", "StartJoinPake", "CreateJoinRegistration", "GetJoinRegistration", "PostJoinRegistrationEvents",
    "GetJoinRelease",
    // High-availability join and status.
    "MintJoinToken", "JoinCluster", "ReportJoinFailure", "GetJoinStatus", "GetHAStatus",
    // Cluster members and removals.
    "ListClusterMembers", "DecommissionClusterMember", "ReportClusterMemberJoinFailure", "ReadmitClusterMember",
    "CancelClusterMemberRemoval", "GetClusterMemberRemoval", "PlanClusterMemberRemoval", "RemoveClusterMember",
    "ListClusterMemberRemovals",
    // Cluster networks and shutdown.
    "GetClusterNetworks", "GetClusterNetworkMtu", "SetClusterNetworkMtu", "CancelClusterShutdown",
    "GetClusterShutdown", "ShutdownCluster",
    // Cluster certificate authority.
    "GetPKIClusterCA", "ListPKICARotations", "StartPKICARotation", "AbortPKICARotation",
};

// Compares three sources: the list above, the operations the generated code describes for this
// area, and the platform's own table. Method and path are checked per operation inside the loop,
// and the set of names as a whole at the end. Adding or removing an operation means changing the
// list and the count below along with the generated code.
TEST(ClusterArea, DescribesExactlyItsOperationsWithThePlatformsMethodsAndPaths) {
  auto platform = areatest::PlatformOperations();
  // Without this stop a table that was not found would show up as a confusing failed lookup of the
  // first operation.
  ASSERT_FALSE(platform.empty()) << "operations.tsv not found";
  std::set<std::string> want(std::begin(kClusterOperations), std::end(kClusterOperations));
  // A set drops duplicates, so a name listed twice in place of another would leave 38 entries. The
  // count catches that slip in the list itself, before it is blamed on the generated code.
  ASSERT_EQ(want.size(), 39u);
  std::set<std::string> got;
  for (const auto& op : DescribedOperations()) {
    // The described operations cover other areas too; those are not this test's concern.
    if (op.area != "cluster") continue;
    got.insert(std::string(op.name));
    auto it = platform.find(std::string(op.name));
    // Must stop the test on a miss, because the iterator is dereferenced right after.
    ASSERT_NE(it, platform.end()) << op.name;
    EXPECT_EQ(it->second.first, op.method) << op.name;
    EXPECT_EQ(it->second.second, op.path) << op.name;
  }
  // Equality of the sets works in both directions: an operation missing from the generated code
  // fails it, and so does one that the list does not know.
  EXPECT_EQ(got, want);
}

// --- Paths -------------------------------------------------------------------

TEST(ClusterBuilders, PathValuesStayOneEscapedSegment) {
  struct Case {
    const char* what;
    // The builders run while the table is being filled and only produce a request, so no server is
    // needed and the host "h" is never contacted.
    base::Result<base::http::Request> built;
    const char* url;
  } cases[] = {
      {"release file with a slash", NewGetJoinReleaseRequest("http://h/api/", "j 1", "os/image.raw"),
       "http://h/api/v1/join/registrations/j%201/release/os%2Fimage.raw"},
      {"member with a slash", NewReadmitClusterMemberRequest("http://h/", "a/b"),
       "http://h/v1/admin/cluster/members/a%2Fb/readmit"},
      {"network purpose with a blank", NewGetClusterNetworkMtuRequest("http://h", "over lay"),
       "http://h/v1/admin/cluster/networks/over%20lay/mtu"},
      {"rotation with a slash", NewAbortPKICARotationRequest("http://h", "r/1", AbortPKICARotationJSONRequestBody{}),
       "http://h/v1/admin/pki/rotations/r%2F1/abort"},
      {"server query dropped", NewGetNodeJoinEventsRequest("http://h/?x=1", "j1", nullptr),
       "http://h/v1/admin/cluster/joins/j1/events"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.built) << c.what << ": " << c.built.error().Text();
    // A slash inside a value must arrive as "%2F". Left as it is, "a/b" would add a segment and
    // address a different path.
    EXPECT_EQ(c.built->url, c.url) << c.what;
  }
}

// --- Request bodies ----------------------------------------------------------

TEST(ClusterModels, RequiredKeysAlwaysOptionalKeysOnlyWhenSet) {
  JoinRetryRequest retry_false;
  // An optional flag set to false has to be written, as it is not the same as a flag that was
  // never set.
  retry_false.ForceNetwork = false;
  JoinApproveRequest approve;
  approve.Assignment = JoinAssignment{};
  // One default element in each list shows which keys an element writes with nothing assigned: key
  // and role for a disk, interface and name for a link.
  approve.Assignment->Disks = List<JoinDiskAssignment>{JoinDiskAssignment{}};
  approve.Assignment->Links = List<JoinLink>{JoinLink{}};
  // The bond is optional within the link, so it has to be created here for its required mode to
  // show up in the output.
  approve.Assignment->Links->at(0).Bond = JoinLinkBond{};
  JoinPakeStart pake_set;
  pake_set.CodeSelector = "sel";
  // The explicit length is needed because the first byte is zero; built from the literal alone,
  // the string would end there and be empty. The three bytes 00 ff 10 encode to "AP8Q" in base64.
  pake_set.Ke1.data = std::string("\x00\xff\x10", 3);
  JoinPakeStart pake_empty;
  // Set but empty, which is written as "" where a value never set is written as null.
  pake_empty.Ke1 = Bytes::Empty();
  JoinPakeStart pake_emptied;  // given bytes, then emptied: still set
  pake_emptied.Ke1 = Bytes("\x01");
  // Removing the bytes must not turn the value back into one that was never set, so the wanted
  // output is "" and not null.
  pake_emptied.Ke1.data.clear();
  JoinRegistrationRequest registration_never;
  JoinRegistrationRequest registration;
  // Filling the data directly is enough for the value to count as set. The single byte 01 becomes
  // "AQ==" in base64.
  registration.Pake.Ke3.data = "\x01";
  JoinEventsRequest one_event;
  one_event.Events = List<JoinEventsRequestEvents>{JoinEventsRequestEvents{}};
  // The wanted output is "10:15:00.25+02:00": the trailing zero of the fraction is dropped, and
  // the offset is kept instead of being converted to UTC.
  one_event.Events[0].At = *ParseTime("2025-03-01T10:15:00.250+02:00");
  JoinCodeCheckRequest check_false;
  check_false.SelfUpgrade = false;
  check_false.Pake.Ke3.data = "\x01";
  JoinTokenRequest token_ttl_zero;
  // Not among the roles a token request allows, as the enumeration test below shows, yet it is
  // encoded without complaint: writing a body does not check enumerations.
  token_ttl_zero.Role = "storage";
  // Zero is written because it was assigned; the default record in the table leaves the key out.
  token_ttl_zero.TtlSeconds = 0;
  JoinRequest join_labels;
  // An empty map that was set is written as "{}", while the untouched labels of the default record
  // are left out.
  join_labels.Labels = Map<std::string>::Empty();
  JoinRequest join_networks;
  // The entries are added below as "b" and then "a", but have to be written in sorted order, so
  // that equal maps give equal text.
  join_networks.Networks = Map<HANodeNetwork>{};
  (*join_networks.Networks)["b"] = HANodeNetwork{};
  (*join_networks.Networks)["a"].Ip = "10.0.0.1";
  MemberRemovalRequest removal;
  removal.Reason = "dead disk";
  ClusterShutdownRequest shutdown;
  shutdown.Confirm = "yes";

  struct Case {
    const char* what;
    // Encoded while the table is being built, so the records above must be complete by then.
    base::Result<std::string> encoded;
    const char* want;
  } cases[] = {
      {"JoinCodeCreateRequest", EncodeJSONBody(JoinCodeCreateRequest{}), "{}"},
      {"JoinRejectRequest", EncodeJSONBody(JoinRejectRequest{}), "{}"},
      {"JoinRetryRequest false", EncodeJSONBody(retry_false), R"({"forceNetwork":false})"},
      {"JoinApproveRequest empty disk and link", EncodeJSONBody(approve),
       R"({"assignment":{"disks":[{"key":"","role":""}],"links":[{"bond":{"mode":""},"interface":"","name":""}]}})"},
      {"JoinPakeStart set", EncodeJSONBody(pake_set), R"({"codeSelector":"sel","ke1":"AP8Q"})"},
      {"JoinPakeStart ke1 never set", EncodeJSONBody(JoinPakeStart{}), R"({"codeSelector":"","ke1":null})"},
      {"JoinPakeStart ke1 set empty", EncodeJSONBody(pake_empty), R"({"codeSelector":"","ke1":""})"},
      {"JoinPakeStart ke1 emptied", EncodeJSONBody(pake_emptied), R"({"codeSelector":"","ke1":""})"},
      {"JoinRegistrationRequest ke3 never set", EncodeJSONBody(registration_never),
       R"({"pake":{"ke3":null,"session":""},"release":""})"},
      {"JoinCodeCheckRequest", EncodeJSONBody(check_false),
       R"({"pake":{"ke3":"AQ==","session":""},"release":"","selfUpgrade":false})"},
      {"JoinRegistrationRequest", EncodeJSONBody(registration),
       R"({"pake":{"ke3":"AQ==","session":""},"release":""})"},
      {"JoinEventsRequest unset", EncodeJSONBody(JoinEventsRequest{}), R"({"events":null})"},
      {"JoinEventsRequest one event", EncodeJSONBody(one_event),
       R"({"events":[{"at":"2025-03-01T10:15:00.25+02:00","type":""}]})"},
      {"JoinTokenRequest", EncodeJSONBody(JoinTokenRequest{}), R"({"role":""})"},
      {"JoinTokenRequest ttl zero", EncodeJSONBody(token_ttl_zero), R"({"role":"storage","ttlSeconds":0})"},
      {"JoinRequest", EncodeJSONBody(JoinRequest{}), R"({"mgmtIp":"","token":""})"},
      {"JoinRequest empty labels", EncodeJSONBody(join_labels), R"({"labels":{},"mgmtIp":"","token":""})"},
      {"JoinRequest networks sorted", EncodeJSONBody(join_networks),
       R"({"mgmtIp":"","networks":{"a":{"ip":"10.0.0.1"},"b":{"ip":""}},"token":""})"},
      {"JoinFailureReport", EncodeJSONBody(JoinFailureReport{}), R"({"step":"","token":""})"},
      {"DecommissionClusterMember body", EncodeJSONBody(DecommissionClusterMemberJSONRequestBody{}), R"({"reason":""})"},
      {"ReportClusterMemberJoinFailure body", EncodeJSONBody(ReportClusterMemberJoinFailureJSONRequestBody{}),
       R"({"step":""})"},
      {"MemberRemovalRequest reason alone", EncodeJSONBody(removal), R"({"reason":"dead disk"})"},
      {"ClusterShutdownRequest", EncodeJSONBody(ClusterShutdownRequest{}), R"({"confirm":""})"},
      {"ClusterShutdownRequest confirm alone", EncodeJSONBody(shutdown), R"({"confirm":"yes"})"},
      {"AbortPKICARotation body", EncodeJSONBody(AbortPKICARotationJSONRequestBody{}), "{}"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.encoded) << c.what << ": " << c.encoded.error().Text();
    // An exact comparison of the text, so the order of the keys counts; in the wanted bodies they
    // are in alphabetical order at every level.
    EXPECT_EQ(*c.encoded, c.want) << c.what;
  }
}

// --- Decoding ----------------------------------------------------------------

TEST(ClusterModels, AbsentOptionalsStayUnsetAndEnumerationsAreNotChecked) {
  auto networks = DecodeJSONBody<ClusterNetworks>(R"({"plannedControlPlaneSize":4,"vips":{"api":"10.0.0.1"}})");
  ASSERT_TRUE(networks) << networks.error().Text();
  // The number 4 is kept as it came although only 3 and 5 are among the values tested as valid
  // below. Decoding succeeds, and it is left to the caller to ask Valid().
  EXPECT_EQ(networks->PlannedControlPlaneSize.Value(), 4);
  EXPECT_FALSE(networks->PlannedControlPlaneSize.Valid());
  // Guards the lines below, which reach through the optional record.
  ASSERT_TRUE(networks->Vips);
  EXPECT_EQ(networks->Vips->Api, "10.0.0.1");
  EXPECT_FALSE(networks->Vips->ProviderGw);
  EXPECT_FALSE(DecodeJSONBody<ClusterNetworks>("{}")->Vips);
  // The enumeration over an integer has to be written as a bare number, not as a quoted string.
  // The search covers just this key, so the test does not depend on which other keys the record
  // writes.
  auto written = EncodeJSONBody(ClusterNetworks{.PlannedControlPlaneSize = ClusterNetworksPlannedControlPlaneSize::k5});
  ASSERT_TRUE(written);
  EXPECT_NE(written->find(R"("plannedControlPlaneSize":5)"), std::string::npos) << *written;

  // A state the enumeration does not know must survive decoding with its text intact, so that a
  // newer platform's value can still be shown or logged.
  auto join = DecodeJSONBody<NodeJoin>(R"({"state":"teleporting"})");
  ASSERT_TRUE(join);
  EXPECT_EQ(join->State.Value(), "teleporting");
  EXPECT_FALSE(join->State.Valid());
  EXPECT_FALSE(join->Assignment);

  auto reg = DecodeJSONBody<JoinRegistration>(R"({"id":"j1"})");
  ASSERT_TRUE(reg);
  EXPECT_FALSE(reg->Delivery);
  // Goes two levels deep to show that the same rules hold in nested records: a null list becomes
  // an empty one, and an unknown role such as "witness" is kept but not valid.
  auto delivered = DecodeJSONBody<JoinRegistration>(
      R"({"id":"j1","delivery":{"bundle":{"nodes":null,"role":"witness","nodeKey":"k","vips":{"api":"a"}},"nodeId":"n1"}})");
  ASSERT_TRUE(delivered) << delivered.error().Text();
  ASSERT_TRUE(delivered->Delivery);
  EXPECT_TRUE(delivered->Delivery->Bundle.Nodes.empty());
  EXPECT_FALSE(delivered->Delivery->Bundle.Role.Valid());
  EXPECT_EQ(delivered->Delivery->Bundle.NodeKey, "k");
  EXPECT_EQ(delivered->Delivery->Bundle.Vips->Api, "a");

  // The null node list is decoded as empty, while the members that the body omits stay unset. The
  // timestamp of a failover event is plain text here, so "last tuesday" passes, unlike the
  // reportedAt and expiresAt values that fail a call in cluster_answers_test.cpp.
  auto ha = DecodeJSONBody<HAStatus>(R"({"clusterState":"healthy","nodes":null,"failoverEvents":[{"timestamp":"last tuesday"}]})");
  ASSERT_TRUE(ha) << ha.error().Text();
  EXPECT_TRUE(ha->Nodes.empty());
  EXPECT_FALSE(ha->Members);
  EXPECT_FALSE(ha->Vips);
  EXPECT_FALSE(ha->Openbao);
  EXPECT_FALSE(ha->Ovn);
  EXPECT_EQ(ha->FailoverEvents->at(0).Timestamp, "last tuesday");

  auto ca = DecodeJSONBody<PKIClusterCAStatus>(R"({"healthy":true})");
  ASSERT_TRUE(ca);
  // The front door record is not optional, so there is no unset state to test for; when the key is
  // absent it must equal a default-constructed record.
  EXPECT_EQ(ca->FrontDoor, PKIFrontDoorCert{});

  auto shutdown = DecodeJSONBody<ClusterShutdown>("{}");
  ASSERT_TRUE(shutdown);
  // An absent state decodes without an error but is not one of the enumeration's values, so
  // callers cannot take it for a real state.
  EXPECT_FALSE(shutdown->State.Valid());

  // The phase "canceled" is used on purpose: it is valid for MemberRemovalPhase but not for the
  // phases of a plan, so this catches the two enumerations being mixed up. Each list element is
  // judged by itself, and one unknown value does not spoil its neighbour.
  auto members = DecodeJSONBody<MemberRemovalPlan>(R"({"phases":["ceph","canceled"],"mode":"maybe"})");
  ASSERT_TRUE(members);
  EXPECT_TRUE(members->Phases[0].Valid());
  EXPECT_FALSE(members->Phases[1].Valid());
  EXPECT_FALSE(members->Mode.Valid());
}

// Concentrates on values where similar enumerations differ or where spelling matters, since
// Valid() is the only check that tells an unknown value from a known one.
TEST(ClusterModels, EnumerationsHoldExactlyTheirValues) {
  EXPECT_TRUE(ClusterNetworksPlannedControlPlaneSize(3).Valid());
  EXPECT_TRUE(ClusterNetworksPlannedControlPlaneSize(5).Valid());
  EXPECT_FALSE(ClusterNetworksPlannedControlPlaneSize(0).Valid());
  // Here the empty string is a declared value with its own constant; for the issuer and the
  // rotation phase below it is not, so emptiness cannot be treated alike everywhere.
  EXPECT_TRUE(PKINodeStatusResolutionSource("").Valid());
  EXPECT_EQ(std::string(PKINodeStatusResolutionSource::kEmpty), "");
  EXPECT_FALSE(PKIFrontDoorCertIssuer("").Valid());
  EXPECT_FALSE(PKICARotationPhase("").Valid());
  EXPECT_TRUE(PKICARotationPhase(PKICARotationPhase::kCuttingOver).Valid());
  // Matching is case-sensitive: "Overlay" is refused where "overlay" is accepted.
  EXPECT_FALSE(ClusterNetworkPurpose("Overlay").Valid());
  EXPECT_TRUE(ClusterNetworkPurpose("overlay").Valid());
  EXPECT_FALSE(ClusterNetworkMtuPurpose("mgmt").Valid());
  EXPECT_TRUE(JoinTokenRequestRole("hybrid").Valid());
  // A token request does not allow "storage", but the role of a minted token does, so the two
  // types are not interchangeable.
  EXPECT_FALSE(JoinTokenRequestRole("storage").Valid());
  EXPECT_TRUE(JoinTokenMintedRole("storage").Valid());
  EXPECT_TRUE(JoinLinkBondMode("802.3ad").Valid());
  EXPECT_TRUE(HAMemberRole(HAMemberRole::kStandbyLeader).Valid());
  EXPECT_TRUE(NodeJoinState(NodeJoinState::kNeedsUpgrade).Valid());
  // This state is spelled with a hyphen, while the shutdown state below uses an underscore; the
  // text has to match exactly.
  EXPECT_TRUE(JoinRegistrationState("needs-upgrade").Valid());
  EXPECT_FALSE(JoinRegistrationState("").Valid());
  EXPECT_TRUE(ClusterShutdownState("powering_off").Valid());
  EXPECT_FALSE(MemberRemovalPlanPhases("canceled").Valid());
  EXPECT_TRUE(MemberRemovalPhase("canceled").Valid());
  EXPECT_TRUE(LinkPurpose("provider").Valid());
  EXPECT_TRUE(JoinEventsRequestEventsType("step").Valid());
  EXPECT_TRUE(JoinEventsRequestEventsStatus("running").Valid());
}

}  // namespace
}  // namespace gen
