// What the cluster membership operations (api/openapi/cluster.yaml) make of
// the fake platform's answers over loopback HTTP: which typed field each
// declared status fills, the operations whose success stays raw, the two
// success statuses of CreateJoinRegistration and SetClusterNetworkMtu, and a
// declared body that does not decode.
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

// --- Which typed field each declared status fills --------------------------------

using areatest::ClusterApi;
using areatest::kProblem;

// Each row pairs a canned answer with a lambda that makes one call and describes the response as a
// string. An empty wanted string means that none of the fields the lambda looks at may be set.
// That is how undeclared statuses and non-JSON bodies are checked: the call still yields a
// response, but its typed fields stay unset.
TEST_F(ClusterApi, EachDeclaredStatusFillsItsOwnField) {
  // Both the 200 and the 201 row of CreateJoinRegistration serve this same body, so only the
  // status can decide which field is filled.
  const char* join = R"({"id":"j1","pairingCode":"p","state":"pending"})";
  // Shared by the 200, 202 rows of SetClusterNetworkMtu for the same reason; the 202 row also
  // reads the 9000 back out of the decoded record.
  const char* mtu = R"({"changed":true,"converged":false,"links":[],"mtu":9000,"purpose":"overlay"})";
  struct Case {
    const char* what;
    int status;
    const char* content_type;
    const char* body;
    // Stored as a callable so that the request goes out in the loop below, after the row's answer
    // has been set, and not while the table is being built.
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
         // The null pointer stands for no parameter record at all; cluster_requests_test.cpp shows
         // that this sends neither a query nor a Last-Event-ID.
         auto r = client_.GetNodeJoinEventsWithResponse(ctx_, "j1", nullptr);
         // The body is appended unconditionally, so the wanted text is the bare body. A problem
         // field filled by mistake would put "typed" in front of it, and a lost body would leave
         // the string empty; either breaks the comparison.
         return std::string(r->ApplicationproblemJSON400 || r->ApplicationproblemJSON403 || r->ApplicationproblemJSON404 ? "typed" : "") + r->Body;
       },
       R"({"id":1})"},
      {"ListNodeJoins 409 undeclared", 409, "application/problem+json", kProblem,
       [&] { auto r = client_.ListNodeJoinsWithResponse(ctx_); return std::string(r->JSON200 || r->ApplicationproblemJSON403 ? "typed" : ""); },
       ""},
      {"CreateJoinRegistration 200", 200, "application/json", join,
       [&] {
         // Both success fields are looked at, so filling the two at once would read "JSON200
         // JSON201". With only the first set the result keeps its trailing blank, which is why the
         // wanted text ends in one.
         auto r = client_.CreateJoinRegistrationWithResponse(ctx_, {});
         return std::string(r->JSON200 ? "JSON200 " : "") + (r->JSON201 ? "JSON201" : "");
       },
       "JSON200 "},
      {"CreateJoinRegistration 201", 201, "application/json", join,
       [&] {
         // Adding the id shows that the body was decoded into the field and not merely that the
         // field was created: the join body carries "j1", giving "JSON201 j1".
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
         // The body has null where the list of nodes belongs. It must decode to an empty list and
         // not fail the call, so the role "hybrid" followed by the size 0 gives "hybrid0".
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
         // A null list counts as empty here, and the generation that the body leaves out must stay
         // unset. All three conditions have to hold to give "empty", so a failure of this row does
         // not tell which one broke.
         auto r = client_.ListClusterMembersWithResponse(ctx_);
         return std::string(r->JSON200 && r->JSON200->Items.empty() && !r->JSON200->Generation ? "empty" : "");
       },
       "empty"},
      {"SetClusterNetworkMtu 200", 200, "application/json", mtu,
       [&] {
         // Same scheme as for CreateJoinRegistration: the trailing blank in the wanted text
         // belongs to the first part, and a second field set as well would add "JSON202".
         auto r = client_.SetClusterNetworkMtuWithResponse(ctx_, "overlay", {});
         return std::string(r->JSON200 ? "JSON200 " : "") + (r->JSON202 ? "JSON202" : "");
       },
       "JSON200 "},
      {"SetClusterNetworkMtu 202", 202, "application/json", mtu,
       [&] {
         // The MTU is taken from the decoded record, so "JSON202 9000" needs the right field as
         // well as the right number.
         auto r = client_.SetClusterNetworkMtuWithResponse(ctx_, "overlay", {});
         return std::string(r->JSON200 ? "JSON200 " : "") + (r->JSON202 ? "JSON202 " + std::to_string(r->JSON202->Mtu) : "");
       },
       "JSON202 9000"},
      {"SetClusterNetworkMtu 409", 409, "application/problem+json", kProblem,
       [&] {
         // Looks at both success fields besides the problem field, since a 409 must leave the two
         // of them unset; either one would turn the result into "typed 409".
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
         // The other typed fields are checked along with the expected one, so a problem body that
         // landed under the wrong status would show as "typed " in the result.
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
    // Has to come before the call: the fixture serves whichever answer was set last, so without
    // this line a row would be measured against the answer of the row before it.
    Answer(c.status, c.content_type, c.body);
    // A mismatch does not stop the loop, so one run reports every row that is wrong, each under
    // its label.
    EXPECT_EQ(c.filled(), c.want) << c.what;
  }
}

// The counterpart of the undeclared statuses above: there the call succeeds with its fields unset,
// while here the status is a declared one with a JSON body, and a single value of the wrong form
// makes the whole call fail. A caller therefore gets an error instead of a half-filled record.
TEST_F(ClusterApi, ADeclaredBodyThatDoesNotDecodeFailsTheCall) {
  struct Case {
    const char* what;
    const char* body;
    // Reduces the typed result to whether the call succeeded, which lets operations with different
    // response types share one table.
    std::function<bool()> call;
  } cases[] = {
      {"ke2 not base64", R"({"ke2":"***","session":"s"})", [&] { return bool(client_.StartJoinPakeWithResponse(ctx_, {})); }},
      {"expiresAt not RFC 3339", R"({"expiresAt":"tomorrow"})", [&] { return bool(client_.CheckJoinCodeWithResponse(ctx_, {})); }},
      {"fractional plannedControlPlaneSize", R"({"plannedControlPlaneSize":3.5})",
       [&] { return bool(client_.GetClusterNetworksWithResponse(ctx_)); }},
      {"reportedAt not RFC 3339", R"({"nodes":[{"reportedAt":"now"}]})", [&] { return bool(client_.GetPKIClusterCAWithResponse(ctx_)); }},
  };
  for (const auto& c : cases) {
    // The status and the content type are the same for all rows, so the body alone can cause the
    // failure. Each body is well-formed JSON; what does not fit is one value, such as 3.5 where an
    // integer is needed or "***", which holds no base64 characters.
    Answer(200, "application/json", c.body);
    EXPECT_FALSE(c.call()) << c.what;
  }
}

}  // namespace
}  // namespace gen
