// What is particular to the cluster membership operations
// (api/openapi/cluster.yaml): the one header parameter (Last-Event-ID), the
// query keys and their order, required versus optional body keys, the
// operations whose success stays raw, the two success statuses of
// CreateJoinRegistration and SetClusterNetworkMtu, the enumeration over an
// integer, and which typed field each declared status fills. Answers come
// from the fake platform over loopback HTTP.
#include <functional>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "api/gen/cluster.gen.h"
#include "api/gen/client.gen.h"
#include "api/gen/operation_index.h"
#include "api/tests/area_fixtures.h"
#include "tests/fakeapi/fake_platform.h"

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

TEST(ClusterArea, DescribesExactlyItsOperationsWithThePlatformsMethodsAndPaths) {
  auto platform = areatest::PlatformOperations();
  ASSERT_FALSE(platform.empty()) << "operations.tsv not found";
  std::set<std::string> want(std::begin(kClusterOperations), std::end(kClusterOperations));
  ASSERT_EQ(want.size(), 39u);
  std::set<std::string> got;
  for (const auto& op : DescribedOperations()) {
    if (op.area != "cluster") continue;
    got.insert(std::string(op.name));
    auto it = platform.find(std::string(op.name));
    ASSERT_NE(it, platform.end()) << op.name;
    EXPECT_EQ(it->second.first, op.method) << op.name;
    EXPECT_EQ(it->second.second, op.path) << op.name;
  }
  EXPECT_EQ(got, want);
}

// --- Over the wire -------------------------------------------------------------

class ClusterApi : public areatest::AnsweringTest {
 protected:
  ClusterApi() : AnsweringTest(fakeapi::Reply{204, "", "", {}}) {}
};

TEST_F(ClusterApi, QueryAndHeaderParametersOnlyWhenSetInDeclarationOrder) {
  Answer(200, "text/event-stream", "");
  GetNodeJoinEventsParams events_unset;
  GetNodeJoinEventsParams after_zero;
  after_zero.After = 0;
  GetNodeJoinEventsParams after_negative;
  after_negative.After = -5;
  GetNodeJoinEventsParams only_last_id;
  only_last_id.LastEventID = "ev 7/ä";
  GetNodeJoinEventsParams both;
  both.After = 12;
  both.LastEventID = "12";
  GetJoinRegistrationParams reg_unset;
  GetJoinRegistrationParams reg_state;
  reg_state.State = "needs upgrade&x";
  GetJoinRegistrationParams reg_both;
  reg_both.State = "pending";
  reg_both.Wait = 0;
  PlanClusterMemberRemovalParams plan_unset;
  PlanClusterMemberRemovalParams plan_force_false;
  plan_force_false.Force = false;
  PlanClusterMemberRemovalParams plan_both;
  plan_both.Force = true;
  plan_both.Mode = PlanClusterMemberRemovalParamsMode::kLive;
  ListClusterMemberRemovalsParams removals_zero;
  removals_zero.Limit = 0;
  ListClusterMemberRemovalsParams removals_unset;

  struct Case {
    const char* what;
    std::function<base::Result<base::http::Response>()> call;
    const char* path;
    const char* query;
    const char* last_event_id;
  } cases[] = {
      {"events without a record", [&] { return client_.GetNodeJoinEvents(ctx_, "j1", nullptr); },
       "/v1/admin/cluster/joins/j1/events", "", ""},
      {"events nothing set", [&] { return client_.GetNodeJoinEvents(ctx_, "j1", &events_unset); },
       "/v1/admin/cluster/joins/j1/events", "", ""},
      {"events after=0", [&] { return client_.GetNodeJoinEvents(ctx_, "j1", &after_zero); },
       "/v1/admin/cluster/joins/j1/events", "after=0", ""},
      {"events after negative", [&] { return client_.GetNodeJoinEvents(ctx_, "j1", &after_negative); },
       "/v1/admin/cluster/joins/j1/events", "after=-5", ""},
      {"events header alone, unescaped", [&] { return client_.GetNodeJoinEvents(ctx_, "j1", &only_last_id); },
       "/v1/admin/cluster/joins/j1/events", "", "ev 7/ä"},
      {"events both", [&] { return client_.GetNodeJoinEvents(ctx_, "j1", &both); },
       "/v1/admin/cluster/joins/j1/events", "after=12", "12"},
      {"registration without a record", [&] { return client_.GetJoinRegistration(ctx_, "j1", nullptr); },
       "/v1/join/registrations/j1", "", ""},
      {"registration nothing set", [&] { return client_.GetJoinRegistration(ctx_, "j1", &reg_unset); },
       "/v1/join/registrations/j1", "", ""},
      {"registration state alone, escaped", [&] { return client_.GetJoinRegistration(ctx_, "j1", &reg_state); },
       "/v1/join/registrations/j1", "state=needs+upgrade%26x", ""},
      {"registration wait first", [&] { return client_.GetJoinRegistration(ctx_, "j1", &reg_both); },
       "/v1/join/registrations/j1", "wait=0&state=pending", ""},
      {"removal plan without a record", [&] { return client_.PlanClusterMemberRemoval(ctx_, "n1", nullptr); },
       "/v1/admin/cluster/members/n1/removal-plan", "", ""},
      {"removal plan nothing set", [&] { return client_.PlanClusterMemberRemoval(ctx_, "n1", &plan_unset); },
       "/v1/admin/cluster/members/n1/removal-plan", "", ""},
      {"removal plan force=false", [&] { return client_.PlanClusterMemberRemoval(ctx_, "n1", &plan_force_false); },
       "/v1/admin/cluster/members/n1/removal-plan", "force=false", ""},
      {"removal plan mode before force", [&] { return client_.PlanClusterMemberRemoval(ctx_, "n1", &plan_both); },
       "/v1/admin/cluster/members/n1/removal-plan", "mode=live&force=true", ""},
      {"removals limit=0", [&] { return client_.ListClusterMemberRemovals(ctx_, &removals_zero); },
       "/v1/admin/cluster/removals", "limit=0", ""},
      {"removals limit unset", [&] { return client_.ListClusterMemberRemovals(ctx_, &removals_unset); },
       "/v1/admin/cluster/removals", "", ""},
  };
  for (const auto& c : cases) {
    auto rsp = c.call();
    ASSERT_TRUE(rsp) << c.what << ": " << rsp.error().Text();
    auto sent = Last();
    EXPECT_EQ(sent.method, "GET") << c.what;
    EXPECT_EQ(sent.path, c.path) << c.what;
    EXPECT_EQ(sent.query, c.query) << c.what;
    EXPECT_EQ(sent.Header("Last-Event-ID"), c.last_event_id) << c.what;
  }
}

TEST_F(ClusterApi, ALastEventIDHoldingALineBreakIsRefusedAndNothingIsSent) {
  for (const char* value : {"1\r\nX-Injected: yes", "1\nX", "1\r"}) {
    GetNodeJoinEventsParams params;
    params.LastEventID = value;
    fake_.ClearRequests();
    auto raw = client_.GetNodeJoinEvents(ctx_, "j1", &params);
    EXPECT_FALSE(raw) << "sent a header value with a line break";
    auto typed = client_.GetNodeJoinEventsWithResponse(ctx_, "j1", &params);
    ASSERT_FALSE(typed);
    EXPECT_EQ(typed.error().Text().find("X-Injected"), std::string::npos) << typed.error().Text();
    EXPECT_TRUE(fake_.Requests().empty());
  }
}

TEST(ClusterBuilders, PathValuesStayOneEscapedSegment) {
  struct Case {
    const char* what;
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
    EXPECT_EQ(c.built->url, c.url) << c.what;
  }
}

TEST_F(ClusterApi, BodylessCallsSendNoBodyAndNoContentType) {
  struct Case {
    const char* method;
    const char* path;
    std::function<base::Result<base::http::Response>()> call;
  } cases[] = {
      {"POST", "/v1/admin/cluster/members/n1/readmit", [&] { return client_.ReadmitClusterMember(ctx_, "n1"); }},
      {"DELETE", "/v1/admin/cluster/members/n1/removal", [&] { return client_.CancelClusterMemberRemoval(ctx_, "n1"); }},
      {"DELETE", "/v1/admin/cluster/shutdown", [&] { return client_.CancelClusterShutdown(ctx_); }},
      {"DELETE", "/v1/admin/cluster/join-codes/c1", [&] { return client_.RevokeJoinCode(ctx_, "c1"); }},
  };
  for (const auto& c : cases) {
    auto rsp = c.call();
    ASSERT_TRUE(rsp) << c.path << ": " << rsp.error().Text();
    auto sent = Last();
    EXPECT_EQ(sent.method, c.method) << c.path;
    EXPECT_EQ(sent.path, c.path);
    EXPECT_EQ(sent.body, "") << c.path;
    EXPECT_EQ(sent.Header("Content-Type"), "") << c.path;
  }
}

TEST_F(ClusterApi, JSONBodiesTravelAsJSON) {
  struct Case {
    const char* what;
    std::function<bool()> call;
    const char* method;
    const char* path;
    const char* body;
  } cases[] = {
      {"reject without a reason", [&] { return bool(client_.RejectNodeJoinWithResponse(ctx_, "j1", JoinRejectRequest{})); },
       "POST", "/v1/admin/cluster/joins/j1/reject", "{}"},
      {"start rotation without a reason",
       [&] { return bool(client_.StartPKICARotationWithResponse(ctx_, StartPKICARotationJSONRequestBody{})); }, "POST",
       "/v1/admin/pki/rotations", "{}"},
      {"join status with an empty token",
       [&] { return bool(client_.GetJoinStatusWithResponse(ctx_, "n1", GetJoinStatusJSONRequestBody{})); }, "POST",
       "/v1/ha/nodes/n1/actions/join-status", R"({"token":""})"},
      {"MTU of zero", [&] { return bool(client_.SetClusterNetworkMtuWithResponse(ctx_, "overlay", ClusterNetworkMtuRequest{})); },
       "PUT", "/v1/admin/cluster/networks/overlay/mtu", R"({"mtu":0})"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.call()) << c.what;
    auto sent = Last();
    EXPECT_EQ(sent.method, c.method) << c.what;
    EXPECT_EQ(sent.path, c.path) << c.what;
    EXPECT_EQ(sent.body, c.body) << c.what;
    EXPECT_EQ(sent.Header("Content-Type"), "application/json") << c.what;
  }
}

// --- Request bodies ----------------------------------------------------------

TEST(ClusterModels, RequiredKeysAlwaysOptionalKeysOnlyWhenSet) {
  JoinRetryRequest retry_false;
  retry_false.ForceNetwork = false;
  JoinApproveRequest approve;
  approve.Assignment = JoinAssignment{};
  approve.Assignment->Disks = List<JoinDiskAssignment>{JoinDiskAssignment{}};
  approve.Assignment->Links = List<JoinLink>{JoinLink{}};
  approve.Assignment->Links->at(0).Bond = JoinLinkBond{};
  JoinPakeStart pake_set;
  pake_set.CodeSelector = "sel";
  pake_set.Ke1.data = std::string("\x00\xff\x10", 3);
  JoinPakeStart pake_empty;
  pake_empty.Ke1 = Bytes::Empty();
  JoinPakeStart pake_emptied;  // given bytes, then emptied: still set
  pake_emptied.Ke1 = Bytes("\x01");
  pake_emptied.Ke1.data.clear();
  JoinRegistrationRequest registration_never;
  JoinRegistrationRequest registration;
  registration.Pake.Ke3.data = "\x01";
  JoinEventsRequest one_event;
  one_event.Events = List<JoinEventsRequestEvents>{JoinEventsRequestEvents{}};
  one_event.Events[0].At = *ParseTime("2025-03-01T10:15:00.250+02:00");
  JoinCodeCheckRequest check_false;
  check_false.SelfUpgrade = false;
  check_false.Pake.Ke3.data = "\x01";
  JoinTokenRequest token_ttl_zero;
  token_ttl_zero.Role = "storage";
  token_ttl_zero.TtlSeconds = 0;
  JoinRequest join_labels;
  join_labels.Labels = Map<std::string>::Empty();
  JoinRequest join_networks;
  join_networks.Networks = Map<HANodeNetwork>{};
  (*join_networks.Networks)["b"] = HANodeNetwork{};
  (*join_networks.Networks)["a"].Ip = "10.0.0.1";
  MemberRemovalRequest removal;
  removal.Reason = "dead disk";
  ClusterShutdownRequest shutdown;
  shutdown.Confirm = "yes";

  struct Case {
    const char* what;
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
    EXPECT_EQ(*c.encoded, c.want) << c.what;
  }
}

// --- Which typed field each declared status fills --------------------------------

using areatest::kProblem;

TEST_F(ClusterApi, EachDeclaredStatusFillsItsOwnField) {
  const char* join = R"({"id":"j1","pairingCode":"p","state":"pending"})";
  const char* mtu = R"({"changed":true,"converged":false,"links":[],"mtu":9000,"purpose":"overlay"})";
  struct Case {
    const char* what;
    int status;
    const char* content_type;
    const char* body;
    std::function<std::string()> filled;  // the typed fields that are set
    const char* want;
  } cases[] = {
      {"CreateJoinCode 201", 201, "application/json", R"({"code":"c","joinCode":{"id":"jc1"}})",
       [&] { auto r = client_.CreateJoinCodeWithResponse(ctx_, {}); return std::string(r->JSON201 ? "JSON201 " + r->JSON201->JoinCode.Id : ""); },
       "JSON201 jc1"},
      {"CreateJoinCode 200", 200, "application/json", R"({"code":"c"})",
       [&] { auto r = client_.CreateJoinCodeWithResponse(ctx_, {}); return std::string(r->JSON201 ? "JSON201" : ""); }, ""},
      {"CreateJoinCode 503", 503, "application/problem+json", kProblem,
       [&] { auto r = client_.CreateJoinCodeWithResponse(ctx_, {}); return std::string(r->ApplicationproblemJSON503 ? "503" : ""); },
       "503"},
      {"RevokeJoinCode 204", 204, "", "",
       [&] { auto r = client_.RevokeJoinCodeWithResponse(ctx_, "c1"); return std::to_string(r->StatusCode()); }, "204"},
      {"RevokeJoinCode 404", 404, "application/problem+json", kProblem,
       [&] { auto r = client_.RevokeJoinCodeWithResponse(ctx_, "c1"); return std::string(r->ApplicationproblemJSON404 ? "404" : ""); },
       "404"},
      {"GetNodeJoinEvents 200 stays raw", 200, "application/json", R"({"id":1})",
       [&] {
         auto r = client_.GetNodeJoinEventsWithResponse(ctx_, "j1", nullptr);
         return std::string(r->ApplicationproblemJSON400 || r->ApplicationproblemJSON403 || r->ApplicationproblemJSON404 ? "typed" : "") + r->Body;
       },
       R"({"id":1})"},
      {"ListNodeJoins 409 undeclared", 409, "application/problem+json", kProblem,
       [&] { auto r = client_.ListNodeJoinsWithResponse(ctx_); return std::string(r->JSON200 || r->ApplicationproblemJSON403 ? "typed" : ""); },
       ""},
      {"CreateJoinRegistration 200", 200, "application/json", join,
       [&] {
         auto r = client_.CreateJoinRegistrationWithResponse(ctx_, {});
         return std::string(r->JSON200 ? "JSON200 " : "") + (r->JSON201 ? "JSON201" : "");
       },
       "JSON200 "},
      {"CreateJoinRegistration 201", 201, "application/json", join,
       [&] {
         auto r = client_.CreateJoinRegistrationWithResponse(ctx_, {});
         return std::string(r->JSON200 ? "JSON200 " : "") + (r->JSON201 ? "JSON201 " + r->JSON201->Id : "");
       },
       "JSON201 j1"},
      {"CreateJoinRegistration 429", 429, "application/problem+json", kProblem,
       [&] { auto r = client_.CreateJoinRegistrationWithResponse(ctx_, {}); return std::string(r->ApplicationproblemJSON429 ? "429" : ""); },
       "429"},
      {"GetJoinRelease 200 JSON stays raw", 200, "application/json", R"({"a":1})",
       [&] { auto r = client_.GetJoinReleaseWithResponse(ctx_, "j1", "manifest.json"); return r->ContentType() + " " + r->Body; },
       R"(application/json {"a":1})"},
      {"GetJoinRelease 404 text", 404, "text/plain", "gone",
       [&] { auto r = client_.GetJoinReleaseWithResponse(ctx_, "j1", "x"); return std::string(r->ApplicationproblemJSON404 ? "404" : ""); },
       ""},
      {"GetJoinRegistration 403 undeclared", 403, "application/problem+json", kProblem,
       [&] { auto r = client_.GetJoinRegistrationWithResponse(ctx_, "j1", nullptr); return std::string(r->JSON200 ? "typed" : ""); },
       ""},
      {"PostJoinRegistrationEvents 202", 202, "application/json", "{}",
       [&] { auto r = client_.PostJoinRegistrationEventsWithResponse(ctx_, "j1", {}); return std::to_string(r->StatusCode()); }, "202"},
      {"MintJoinToken 201", 201, "application/json", R"({"id":"t1","role":"hybrid","token":"secret"})",
       [&] { auto r = client_.MintJoinTokenWithResponse(ctx_, {}); return std::string(r->JSON201 ? r->JSON201->Token : ""); }, "secret"},
      {"MintJoinToken 200", 200, "application/json", R"({"id":"t1"})",
       [&] { auto r = client_.MintJoinTokenWithResponse(ctx_, {}); return std::string(r->JSON201 ? "JSON201" : ""); }, ""},
      {"JoinCluster 200", 200, "application/json", R"({"nodes":null,"role":"hybrid","openBaoToken":"s"})",
       [&] {
         auto r = client_.JoinClusterWithResponse(ctx_, "n1", {});
         return r->JSON200 ? r->JSON200->Role.Value() + std::to_string(r->JSON200->Nodes.size()) : std::string();
       },
       "hybrid0"},
      {"JoinCluster 403 undeclared", 403, "application/problem+json", kProblem,
       [&] { auto r = client_.JoinClusterWithResponse(ctx_, "n1", {}); return std::string(r->JSON200 || r->ApplicationproblemJSON401 ? "typed" : ""); },
       ""},
      {"ReportJoinFailure 401", 401, "application/problem+json", kProblem,
       [&] { auto r = client_.ReportJoinFailureWithResponse(ctx_, "n1", {}); return std::string(r->ApplicationproblemJSON401 ? "401" : ""); },
       "401"},
      {"RemoveClusterMember 409 JSON", 409, "application/problem+json", kProblem,
       [&] { auto r = client_.RemoveClusterMemberWithResponse(ctx_, "n1", {}); return std::string(r->ApplicationproblemJSON409 ? "409" : ""); },
       "409"},
      {"RemoveClusterMember 409 text", 409, "text/plain", "busy",
       [&] { auto r = client_.RemoveClusterMemberWithResponse(ctx_, "n1", {}); return std::string(r->ApplicationproblemJSON409 ? "409" : ""); },
       ""},
      {"RemoveClusterMember 200 undeclared", 200, "application/json", "{}",
       [&] { auto r = client_.RemoveClusterMemberWithResponse(ctx_, "n1", {}); return std::string(r->JSON202 ? "JSON202" : ""); }, ""},
      {"ListClusterMembers null items", 200, "application/json", R"({"items":null})",
       [&] {
         auto r = client_.ListClusterMembersWithResponse(ctx_);
         return std::string(r->JSON200 && r->JSON200->Items.empty() && !r->JSON200->Generation ? "empty" : "");
       },
       "empty"},
      {"SetClusterNetworkMtu 200", 200, "application/json", mtu,
       [&] {
         auto r = client_.SetClusterNetworkMtuWithResponse(ctx_, "overlay", {});
         return std::string(r->JSON200 ? "JSON200 " : "") + (r->JSON202 ? "JSON202" : "");
       },
       "JSON200 "},
      {"SetClusterNetworkMtu 202", 202, "application/json", mtu,
       [&] {
         auto r = client_.SetClusterNetworkMtuWithResponse(ctx_, "overlay", {});
         return std::string(r->JSON200 ? "JSON200 " : "") + (r->JSON202 ? "JSON202 " + std::to_string(r->JSON202->Mtu) : "");
       },
       "JSON202 9000"},
      {"SetClusterNetworkMtu 409", 409, "application/problem+json", kProblem,
       [&] {
         auto r = client_.SetClusterNetworkMtuWithResponse(ctx_, "overlay", {});
         return std::string(r->JSON200 || r->JSON202 ? "typed " : "") + (r->ApplicationproblemJSON409 ? "409" : "");
       },
       "409"},
      {"ShutdownCluster 200 undeclared", 200, "application/json", R"({"state":"draining"})",
       [&] { auto r = client_.ShutdownClusterWithResponse(ctx_, {}); return std::string(r->JSON202 ? "JSON202" : ""); }, ""},
      {"CancelClusterShutdown 202", 202, "application/json", R"({"state":"canceled"})",
       [&] { auto r = client_.CancelClusterShutdownWithResponse(ctx_); return r->JSON202 ? r->JSON202->State.Value() : std::string(); },
       "canceled"},
      {"GetClusterShutdown 503", 503, "application/problem+json", kProblem,
       [&] { auto r = client_.GetClusterShutdownWithResponse(ctx_); return std::string(r->ApplicationproblemJSON503 ? "503" : ""); }, "503"},
      {"StartPKICARotation 202", 202, "application/json", R"({"id":"rot-1","phase":"minting"})",
       [&] { auto r = client_.StartPKICARotationWithResponse(ctx_, {}); return r->JSON202 ? r->JSON202->Id : std::string(); }, "rot-1"},
      {"StartPKICARotation 200 undeclared", 200, "application/json", R"({"id":"rot-1"})",
       [&] { auto r = client_.StartPKICARotationWithResponse(ctx_, {}); return std::string(r->JSON202 ? "JSON202" : ""); }, ""},
      {"AbortPKICARotation 404", 404, "application/problem+json", kProblem,
       [&] {
         auto r = client_.AbortPKICARotationWithResponse(ctx_, "rot-1", {});
         return std::string(r->JSON200 || r->ApplicationproblemJSON403 || r->ApplicationproblemJSON409 ? "typed " : "") +
                (r->ApplicationproblemJSON404 ? "404" : "");
       },
       "404"},
      {"ListPKICARotations absent items", 200, "application/json", "{}",
       [&] { auto r = client_.ListPKICARotationsWithResponse(ctx_); return std::string(r->JSON200 && r->JSON200->Items.empty() ? "empty" : ""); },
       "empty"},
  };
  for (const auto& c : cases) {
    Answer(c.status, c.content_type, c.body);
    EXPECT_EQ(c.filled(), c.want) << c.what;
  }
}

TEST_F(ClusterApi, ADeclaredBodyThatDoesNotDecodeFailsTheCall) {
  struct Case {
    const char* what;
    const char* body;
    std::function<bool()> call;
  } cases[] = {
      {"ke2 not base64", R"({"ke2":"***","session":"s"})", [&] { return bool(client_.StartJoinPakeWithResponse(ctx_, {})); }},
      {"expiresAt not RFC 3339", R"({"expiresAt":"tomorrow"})", [&] { return bool(client_.CheckJoinCodeWithResponse(ctx_, {})); }},
      {"fractional plannedControlPlaneSize", R"({"plannedControlPlaneSize":3.5})",
       [&] { return bool(client_.GetClusterNetworksWithResponse(ctx_)); }},
      {"reportedAt not RFC 3339", R"({"nodes":[{"reportedAt":"now"}]})", [&] { return bool(client_.GetPKIClusterCAWithResponse(ctx_)); }},
  };
  for (const auto& c : cases) {
    Answer(200, "application/json", c.body);
    EXPECT_FALSE(c.call()) << c.what;
  }
}

// --- Decoding ----------------------------------------------------------------

TEST(ClusterModels, AbsentOptionalsStayUnsetAndEnumerationsAreNotChecked) {
  auto networks = DecodeJSONBody<ClusterNetworks>(R"({"plannedControlPlaneSize":4,"vips":{"api":"10.0.0.1"}})");
  ASSERT_TRUE(networks) << networks.error().Text();
  EXPECT_EQ(networks->PlannedControlPlaneSize.Value(), 4);
  EXPECT_FALSE(networks->PlannedControlPlaneSize.Valid());
  ASSERT_TRUE(networks->Vips);
  EXPECT_EQ(networks->Vips->Api, "10.0.0.1");
  EXPECT_FALSE(networks->Vips->ProviderGw);
  EXPECT_FALSE(DecodeJSONBody<ClusterNetworks>("{}")->Vips);
  auto written = EncodeJSONBody(ClusterNetworks{.PlannedControlPlaneSize = ClusterNetworksPlannedControlPlaneSize::k5});
  ASSERT_TRUE(written);
  EXPECT_NE(written->find(R"("plannedControlPlaneSize":5)"), std::string::npos) << *written;

  auto join = DecodeJSONBody<NodeJoin>(R"({"state":"teleporting"})");
  ASSERT_TRUE(join);
  EXPECT_EQ(join->State.Value(), "teleporting");
  EXPECT_FALSE(join->State.Valid());
  EXPECT_FALSE(join->Assignment);

  auto reg = DecodeJSONBody<JoinRegistration>(R"({"id":"j1"})");
  ASSERT_TRUE(reg);
  EXPECT_FALSE(reg->Delivery);
  auto delivered = DecodeJSONBody<JoinRegistration>(
      R"({"id":"j1","delivery":{"bundle":{"nodes":null,"role":"witness","nodeKey":"k","vips":{"api":"a"}},"nodeId":"n1"}})");
  ASSERT_TRUE(delivered) << delivered.error().Text();
  ASSERT_TRUE(delivered->Delivery);
  EXPECT_TRUE(delivered->Delivery->Bundle.Nodes.empty());
  EXPECT_FALSE(delivered->Delivery->Bundle.Role.Valid());
  EXPECT_EQ(delivered->Delivery->Bundle.NodeKey, "k");
  EXPECT_EQ(delivered->Delivery->Bundle.Vips->Api, "a");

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
  EXPECT_EQ(ca->FrontDoor, PKIFrontDoorCert{});

  auto shutdown = DecodeJSONBody<ClusterShutdown>("{}");
  ASSERT_TRUE(shutdown);
  EXPECT_FALSE(shutdown->State.Valid());

  auto members = DecodeJSONBody<MemberRemovalPlan>(R"({"phases":["ceph","canceled"],"mode":"maybe"})");
  ASSERT_TRUE(members);
  EXPECT_TRUE(members->Phases[0].Valid());
  EXPECT_FALSE(members->Phases[1].Valid());
  EXPECT_FALSE(members->Mode.Valid());
}

TEST(ClusterModels, EnumerationsHoldExactlyTheirValues) {
  EXPECT_TRUE(ClusterNetworksPlannedControlPlaneSize(3).Valid());
  EXPECT_TRUE(ClusterNetworksPlannedControlPlaneSize(5).Valid());
  EXPECT_FALSE(ClusterNetworksPlannedControlPlaneSize(0).Valid());
  EXPECT_TRUE(PKINodeStatusResolutionSource("").Valid());
  EXPECT_EQ(std::string(PKINodeStatusResolutionSource::kEmpty), "");
  EXPECT_FALSE(PKIFrontDoorCertIssuer("").Valid());
  EXPECT_FALSE(PKICARotationPhase("").Valid());
  EXPECT_TRUE(PKICARotationPhase(PKICARotationPhase::kCuttingOver).Valid());
  EXPECT_FALSE(ClusterNetworkPurpose("Overlay").Valid());
  EXPECT_TRUE(ClusterNetworkPurpose("overlay").Valid());
  EXPECT_FALSE(ClusterNetworkMtuPurpose("mgmt").Valid());
  EXPECT_TRUE(JoinTokenRequestRole("hybrid").Valid());
  EXPECT_FALSE(JoinTokenRequestRole("storage").Valid());
  EXPECT_TRUE(JoinTokenMintedRole("storage").Valid());
  EXPECT_TRUE(JoinLinkBondMode("802.3ad").Valid());
  EXPECT_TRUE(HAMemberRole(HAMemberRole::kStandbyLeader).Valid());
  EXPECT_TRUE(NodeJoinState(NodeJoinState::kNeedsUpgrade).Valid());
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
