// The cluster membership requests (api/openapi/cluster.yaml) as they reach
// the fake platform over loopback HTTP: the one header parameter
// (Last-Event-ID) and the query keys with their order, the operations sent
// without a body, and JSON bodies.
#include <functional>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "api/gen/cluster.gen.h"
#include "api/gen/client.gen.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/cluster_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- Over the wire -------------------------------------------------------------

using areatest::ClusterApi;

// The rows compare the exact query text, so they pin three things at once: an unset parameter is
// left out, a parameter set to zero or false is still sent, and the order of the keys does not
// depend on the order in which the fields were assigned.
TEST_F(ClusterApi, QueryAndHeaderParametersOnlyWhenSetInDeclarationOrder) {
  // Set once for all rows, since only the requests matter here and the raw calls below do not
  // decode the answer.
  Answer(200, "text/event-stream", "");
  GetNodeJoinEventsParams events_unset;
  GetNodeJoinEventsParams after_zero;
  // Zero is a value like any other once it has been assigned: this gives "after=0", while the
  // untouched record above gives an empty query.
  after_zero.After = 0;
  GetNodeJoinEventsParams after_negative;
  after_negative.After = -5;
  GetNodeJoinEventsParams only_last_id;
  // Holds a blank, a slash and a non-ASCII letter, characters that query escaping would alter. The
  // header must carry them unchanged.
  only_last_id.LastEventID = "ev 7/ä";
  GetNodeJoinEventsParams both;
  both.After = 12;
  both.LastEventID = "12";
  GetJoinRegistrationParams reg_unset;
  GetJoinRegistrationParams reg_state;
  // The blank and the ampersand would break the query if sent as they are; they must arrive as
  // "needs+upgrade%26x".
  reg_state.State = "needs upgrade&x";
  GetJoinRegistrationParams reg_both;
  reg_both.State = "pending";
  // Assigned after State, yet the query must read "wait=0&state=pending".
  reg_both.Wait = 0;
  PlanClusterMemberRemovalParams plan_unset;
  PlanClusterMemberRemovalParams plan_force_false;
  plan_force_false.Force = false;
  PlanClusterMemberRemovalParams plan_both;
  plan_both.Force = true;
  // Again set in the reverse of the wanted order, "mode=live&force=true".
  plan_both.Mode = PlanClusterMemberRemovalParamsMode::kLive;
  ListClusterMemberRemovalsParams removals_zero;
  removals_zero.Limit = 0;
  ListClusterMemberRemovalsParams removals_unset;

  struct Case {
    const char* what;
    // The lambdas take the parameter records above by reference, so those records have to stay
    // alive until the loop has run.
    std::function<base::Result<base::http::Response>()> call;
    const char* path;
    const char* query;
    // Empty in the rows that set no Last-Event-ID.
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
    // Stops the test on a failed call, because the checks that follow would otherwise read a
    // request that this row may not have sent.
    ASSERT_TRUE(rsp) << c.what << ": " << rsp.error().Text();
    auto sent = Last();
    EXPECT_EQ(sent.method, "GET") << c.what;
    EXPECT_EQ(sent.path, c.path) << c.what;
    EXPECT_EQ(sent.query, c.query) << c.what;
    // Checked in every row, including those of operations without this parameter, so a header that
    // leaked into them would be noticed.
    EXPECT_EQ(sent.Header("Last-Event-ID"), c.last_event_id) << c.what;
  }
}

// A line break inside a header value could end the header and start another one. The value must
// therefore be refused before anything is sent, by the raw call as well as by the typed one.
TEST_F(ClusterApi, ALastEventIDHoldingALineBreakIsRefusedAndNothingIsSent) {
  // Covers the pair CR LF, a lone LF and a lone CR, so that a check for only one of the two
  // characters would not pass.
  for (const char* value : {"1\r\nX-Injected: yes", "1\nX", "1\r"}) {
    GetNodeJoinEventsParams params;
    params.LastEventID = value;
    // Empties the record of requests for each value, so that the final check speaks for exactly
    // the two calls made below.
    fake_.ClearRequests();
    auto raw = client_.GetNodeJoinEvents(ctx_, "j1", &params);
    EXPECT_FALSE(raw) << "sent a header value with a line break";
    auto typed = client_.GetNodeJoinEventsWithResponse(ctx_, "j1", &params);
    // Ends the test if the call went through, since the next line reads the error, which only a
    // failed result has.
    ASSERT_FALSE(typed);
    // The error text must not repeat the refused value. Only the first of the three values
    // contains this word, so only that round can fail here.
    EXPECT_EQ(typed.error().Text().find("X-Injected"), std::string::npos) << typed.error().Text();
    EXPECT_TRUE(fake_.Requests().empty());
  }
}

// No answer is set, so the fixture's initial 204 without a body serves these calls.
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
    // An empty string stands for a header that was not sent; a content type without a body would
    // be noticed here.
    EXPECT_EQ(sent.Header("Content-Type"), "") << c.path;
  }
}

// The bodies come from default-constructed records, so they show which keys are written even when
// nothing was assigned: a required token or MTU appears as "" or 0, while an optional reason is
// left out and leaves "{}".
TEST_F(ClusterApi, JSONBodiesTravelAsJSON) {
  struct Case {
    const char* what;
    // Typed calls succeed here although the fixture answers 204 with no body, a status that need
    // not fill a typed field for the call to count as successful.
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
    // Has to hold before Last() is read, or the comparison could look at the request of an earlier
    // row.
    ASSERT_TRUE(c.call()) << c.what;
    auto sent = Last();
    EXPECT_EQ(sent.method, c.method) << c.what;
    EXPECT_EQ(sent.path, c.path) << c.what;
    // Compares text and not parsed JSON, so additional keys or whitespace would fail the row too.
    EXPECT_EQ(sent.body, c.body) << c.what;
    EXPECT_EQ(sent.Header("Content-Type"), "application/json") << c.what;
  }
}

}  // namespace
}  // namespace gen
