// The compute API (instances, lifecycle actions, sub-resources, key pairs,
// placement groups, the project SSH CA) through the generated client: the
// operations of the area, the list queries and their paging over loopback
// HTTP against the fake platform, parameters escaped as one path segment,
// and the enumerations. The exact bodies are in compute_bodies_test.cpp, the
// answers in compute_answers_test.cpp and compute_records_test.cpp.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/gen/compute.gen.h"
#include "api/gen/client.gen.h"
#include "api/gen/request.h"
#include "api/tests/area_fixtures.h"
#include "api/tests/compute_fixture.h"
#include "tests/fakeapi/fake_platform.h"

namespace gen {
namespace {

// --- The operations of the area ----------------------------------------------

constexpr areatest::Listed kComputeOperations[] = {
    {"CloseInstanceSession", "DELETE", "/v1/projects/{projectId}/compute/instances/{instanceId}/sessions/{sessionId}"},
    {"CreateImageFromInstance", "POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/actions/create-image"},
    {"CreateInstance", "POST", "/v1/projects/{projectId}/compute/instances"},
    {"CreatePlacementGroup", "POST", "/v1/projects/{projectId}/compute/placement-groups"},
    {"DeleteKeyPair", "DELETE", "/v1/projects/{projectId}/compute/key-pairs/{keyId}"},
    {"DeletePlacementGroup", "DELETE", "/v1/projects/{projectId}/compute/placement-groups/{pgId}"},
    {"DescribeInstanceAgentStatus", "GET", "/v1/projects/{projectId}/compute/instances/{instanceId}/agent-status"},
    {"DescribeInstanceSSHHostCert", "GET", "/v1/projects/{projectId}/compute/instances/{instanceId}/ssh-host-cert"},
    {"DescribeInstanceSession", "GET", "/v1/projects/{projectId}/compute/instances/{instanceId}/sessions/{sessionId}"},
    {"DescribeSSHCA", "GET", "/v1/projects/{projectId}/ssh-ca"},
    {"DisableInstanceAgent", "POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/actions/disable-agent"},
    {"EnableInstanceAgent", "POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/actions/enable-agent"},
    {"ForceTerminateInstance", "POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/actions/force-terminate"},
    {"GetInstance", "GET", "/v1/projects/{projectId}/compute/instances/{instanceId}"},
    {"GetInstanceUserData", "GET", "/v1/projects/{projectId}/compute/instances/{instanceId}/user-data"},
    {"GetKeyPair", "GET", "/v1/projects/{projectId}/compute/key-pairs/{keyId}"},
    {"GetMigration", "GET", "/v1/projects/{projectId}/compute/migrations/{migrationId}"},
    {"GetPlacementGroup", "GET", "/v1/projects/{projectId}/compute/placement-groups/{pgId}"},
    {"GetSSHCAConfig", "GET", "/v1/projects/{projectId}/ssh-ca/config"},
    {"GetSessionQuota", "GET", "/v1/projects/{projectId}/compute/session-quota"},
    {"ImportKeyPair", "POST", "/v1/projects/{projectId}/compute/key-pairs"},
    {"ListInstanceMigrationDestinations", "GET", "/v1/projects/{projectId}/compute/instances/{instanceId}/migration-destinations"},
    {"ListInstanceMigrations", "GET", "/v1/projects/{projectId}/compute/instances/{instanceId}/migrations"},
    {"ListInstanceSessions", "GET", "/v1/projects/{projectId}/compute/instances/{instanceId}/sessions"},
    {"ListInstances", "GET", "/v1/projects/{projectId}/compute/instances"},
    {"ListKeyPairs", "GET", "/v1/projects/{projectId}/compute/key-pairs"},
    {"ListPlacementGroups", "GET", "/v1/projects/{projectId}/compute/placement-groups"},
    {"MigrateInstance", "POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/actions/migrate"},
    {"ModifyInstanceMetadataOptions", "POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/actions/modify-metadata-options"},
    {"ModifyInstanceUserData", "PUT", "/v1/projects/{projectId}/compute/instances/{instanceId}/user-data"},
    {"OpenSerialConsole", "POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/actions/console-serial"},
    {"OpenVNCConsole", "POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/actions/console-vnc"},
    {"PreviewInstanceCloudInit", "GET", "/v1/projects/{projectId}/compute/instances/{instanceId}/cloud-init/preview"},
    {"PutSSHCAConfig", "PUT", "/v1/projects/{projectId}/ssh-ca/config"},
    {"RebootInstance", "POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/actions/reboot"},
    {"RefreshAgent", "POST", "/v1/projects/{projectId}/compute/instances/actions/refresh-agent"},
    {"ReplaceInstanceProfile", "POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/actions/replace-instance-profile"},
    {"ResizeInstance", "POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/actions/resize"},
    {"RetryInstance", "POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/actions/retry"},
    {"RevokeInstanceCredentials", "POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/actions/revoke-credentials"},
    {"RotateSSHCAKey", "POST", "/v1/projects/{projectId}/ssh-ca/rotate-key"},
    {"RunCommand", "POST", "/v1/projects/{projectId}/compute/run-command"},
    {"SignSSHHostCert", "POST", "/v1/projects/{projectId}/ssh-ca/sign-host"},
    {"SignSSHUserCert", "POST", "/v1/projects/{projectId}/ssh-ca/sign"},
    {"StartInstance", "POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/actions/start"},
    {"StartInstanceSession", "POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/sessions"},
    {"StopInstance", "POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/actions/stop"},
    {"TerminateInstance", "POST", "/v1/projects/{projectId}/compute/instances/{instanceId}/actions/terminate"},
    {"UpdateInstance", "PATCH", "/v1/projects/{projectId}/compute/instances/{instanceId}"},
    {"UpdateSSHCAQuota", "PATCH", "/v1/admin/compute/projects/{projectId}/ssh-ca/quota"},
    {"UpdateSessionQuota", "PATCH", "/v1/admin/compute/projects/{projectId}/session-quota"},
};

// Checks equality of two sets in two steps. The sizes agree and every row of the table is found by
// name in the description, so, the names in the table being distinct, the description can hold no
// further operation. Method and path are then compared row by row. An operation added to the area
// needs a new row here.
TEST(ComputeOperations, TheAreaHoldsExactlyItsOperations) {
  const auto described = areatest::AreaOperations("compute");
  EXPECT_EQ(described.size(), std::size(kComputeOperations));
  // The count is also written out as a number, so a change that adds a row to the table and an
  // operation to the description still has to be confirmed here.
  EXPECT_EQ(described.size(), 51u);
  for (const auto& want : kComputeOperations) {
    auto it = described.find(want.name);
    // ASSERT and not EXPECT, because the lines after it read through the iterator, which must not
    // be done at end().
    ASSERT_NE(it, described.end()) << want.name << " is not in compute.yaml";
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// The check goes one way: each compute operation must be in the platform's list with the same
// method and path. The sizes are not compared, because the list is that of the platform and not of
// this area alone.
TEST(ComputeOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  // An empty list is taken to mean that its source could not be read, so the test is skipped;
  // going on would report the first operation as missing.
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  for (const auto& want : kComputeOperations) {
    auto it = listed.find(want.name);
    ASSERT_NE(it, listed.end()) << want.name;
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// --- Over the wire -------------------------------------------------------------

using areatest::ComputeOverHTTP;

// Query keys: only the set ones, in the declared order, escaped as query
// components; the page token's key is snake case.
TEST_F(ComputeOverHTTP, ListQueriesKeepTheirOrderAndEscaping) {
  // One answer serves all seven calls below. It is an empty list because the test looks at what
  // the client sends, not at what it gets back.
  Answer(200, "application/json", R"({"items":[]})");
  ListInstancesParams all;
  all.State = InstanceState(InstanceState::kRunning);
  // Holds the characters that matter in a query. The space becomes "+", "/" becomes %2F and "&"
  // becomes %26, giving zone+a%2Fb%26c. A bare "&" would end the value at "b" and start a new key
  // "c".
  all.AvailabilityZone = "zone a/b&c";
  all.NodeId = "n-1";
  all.Limit = 50;
  // A token can contain "=" and "+". It must arrive as t%3D1%2B2, since a bare "+" in a query
  // component is read back as a space and the platform would get a different token.
  all.PageToken = "t=1+2";
  ListInstancesParams state_and_limit;
  // Built from text here and from the constant above; both must give state=running in the query.
  state_and_limit.State = InstanceState("running");
  state_and_limit.Limit = 50;
  // Passing an object with nothing set has to give the same empty query as passing nullptr; the
  // first two cases compare the two.
  ListInstancesParams unset;
  ListKeyPairsParams zero_limit;
  // Zero is a value that was set, so it is sent as limit=0. A client that took zero for "not set"
  // would drop the key and fail this case.
  zero_limit.Limit = 0;
  ListKeyPairsParams both;
  both.Limit = 2;
  both.PageToken = "next";
  ListPlacementGroupsParams pg_token;
  pg_token.PageToken = "p g";

  // Each call is wrapped so that operations with different parameter and answer types fit one
  // table. The lambdas capture by reference and run in the loop below, while the parameter objects
  // above are still alive. They return just whether the call succeeded; what was sent is read from
  // the fake.
  struct Case {
    const char* name;
    std::function<bool()> call;
    const char* path;
    const char* query;
  } cases[] = {
      {"instances without params", [&] { return bool(client_.ListInstancesWithResponse(ctx_, "p1", nullptr)); },
       "/v1/projects/p1/compute/instances", ""},
      {"instances with nothing set", [&] { return bool(client_.ListInstancesWithResponse(ctx_, "p1", &unset)); },
       "/v1/projects/p1/compute/instances", ""},
      {"instances by state and limit",
       [&] { return bool(client_.ListInstancesWithResponse(ctx_, "p1", &state_and_limit)); },
       "/v1/projects/p1/compute/instances", "state=running&limit=50"},
      {"instances with every key", [&] { return bool(client_.ListInstancesWithResponse(ctx_, "p1", &all)); },
       "/v1/projects/p1/compute/instances",
       "state=running&availabilityZone=zone+a%2Fb%26c&nodeId=n-1&limit=50&page_token=t%3D1%2B2"},
      {"key pairs with limit 0", [&] { return bool(client_.ListKeyPairsWithResponse(ctx_, "p1", &zero_limit)); },
       "/v1/projects/p1/compute/key-pairs", "limit=0"},
      {"key pairs with both", [&] { return bool(client_.ListKeyPairsWithResponse(ctx_, "p1", &both)); },
       "/v1/projects/p1/compute/key-pairs", "limit=2&page_token=next"},
      {"placement groups by token",
       [&] { return bool(client_.ListPlacementGroupsWithResponse(ctx_, "p1", &pg_token)); },
       "/v1/projects/p1/compute/placement-groups", "page_token=p+g"},
  };
  for (const auto& c : cases) {
    // Empties the fake's log before the call, so that the request looked at below is the one this
    // case made and not one of an earlier case.
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, "GET") << c.name;
    // Path and query are compared apart, so a "?" or a key that slipped into the path would show
    // in the first comparison.
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, c.query) << c.name;
  }
}

// The page token of an answer goes back as page_token and brings the next page.
TEST_F(ComputeOverHTTP, InstancePagesFollowTheirToken) {
  // No Answer() here: the fake's own collection route has to do the paging, and it does so over
  // the three instances created next.
  const std::string collection = "/v1/projects/p1/compute/instances";
  for (const char* id : {"i-1", "i-2", "i-3"}) {
    fake_.Create(collection, {{"id", id}, {"name", id}, {"state", "running"}, {"vcpus", 2}});
  }
  // The same object is used for every page. Limit stays at 2 throughout and PageToken alone is
  // changed, so the second request repeats the first one's limit.
  ListInstancesParams params;
  params.Limit = 2;
  std::vector<std::string> ids;
  // Two pages are enough for three instances. The bound of 5 ends the loop if the answers kept
  // bringing a token, and the count of requests further down then fails the test instead of
  // letting it hang.
  for (int page = 0; page < 5; ++page) {
    auto rsp = client_.ListInstancesWithResponse(ctx_, "p1", &params);
    ASSERT_TRUE(rsp) << rsp.error().Text();
    ASSERT_TRUE(rsp->JSON200) << rsp->Body;
    for (const auto& i : rsp->JSON200->Items) ids.push_back(i.Id);
    // An absent token marks the last page. The check has to come after the items are collected, or
    // those of the last page would be lost.
    if (!rsp->JSON200->NextPageToken) break;
    params.PageToken = *rsp->JSON200->NextPageToken;
  }
  // Compares the order as well as the content, so an instance repeated or skipped at the border
  // between the pages would show.
  EXPECT_EQ(ids, (std::vector<std::string>{"i-1", "i-2", "i-3"}));
  auto log = fake_.Requests();
  // Three instances at two a page: the first answer holds i-1 and i-2 and a token, the second
  // holds i-3 and no token. A third request would mean that the last page still carried one.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].query, "limit=2");
  // The value of the token is the fake's own business, so the test looks no further than the key's
  // name and its place after limit.
  EXPECT_TRUE(log[1].query.starts_with("limit=2&page_token=")) << log[1].query;
}

// --- Without the wire ------------------------------------------------------------

TEST(ComputePaths, ParametersAreEscapedAsOneSegmentEach) {
  struct Case {
    const char* project;
    const char* instance;
    const char* want;
  } cases[] = {
      {"p1", "i-1", "http://h/v1/projects/p1/compute/instances/i-1"},
      {"p 1", "a/b?c", "http://h/v1/projects/p%201/compute/instances/a%2Fb%3Fc"},
      {"p1", "..", "http://h/v1/projects/p1/compute/instances/%2E%2E"},
  };
  for (const auto& c : cases) {
    // The base address ends in a slash and the operation's path starts with one; the wanted URLs
    // show that joining them leaves a single slash.
    auto r = NewGetInstanceRequest("http://h/", c.project, c.instance);
    ASSERT_TRUE(r) << r.error().Text();
    EXPECT_EQ(r->url, c.want);
  }
  // A base address with a path of its own keeps it: /api/ stays in front of /v1/. The "#" in the
  // session id becomes %23, since a bare one would start a fragment and cut the id to "s".
  auto session = NewDescribeInstanceSessionRequest("http://h/api/", "p1", "i-1", "s#1");
  ASSERT_TRUE(session);
  EXPECT_EQ(session->url, "http://h/api/v1/projects/p1/compute/instances/i-1/sessions/s%231");
}

// An enumeration can be made from any text, and Valid() alone tells whether the text is listed.
// The refused values are near misses: another case ("Running"), an underscore for a hyphen
// ("rolling_back"), a leading space (" active") and the empty text. The comparison is therefore
// exact, with no trimming or folding of case. The accepted values need not be the whole list:
// MigrationBlockerCode also has a constant kMigrationTransportDown, which has no entry here.
TEST(ComputeEnumerations, ValidAcceptsExactlyTheListedValues) {
  struct Case {
    const char* name;
    // The lambda hides the enumeration's type, so one loop can go through types that have nothing
    // in common but a constructor from text and Valid().
    std::function<bool(const char*)> valid;
    std::vector<const char*> accepted;
    std::vector<const char*> refused;
  } cases[] = {
      {"InstanceState", [](const char* v) { return InstanceState(v).Valid(); },
       {"creating", "error", "migrating", "rebooting", "running", "starting", "stopped", "stopping", "terminated",
        "terminating"},
       {"", "Running", "deleted"}},
      {"ImageState", [](const char* v) { return ImageState(v).Valid(); },
       {"active", "creating", "deleted", "deleting", "deprecated", "disabled", "downloading", "error", "importing",
        "pending"},
       {"", "Active", " active"}},
      {"ImageFormat", [](const char* v) { return ImageFormat(v).Valid(); }, {"qcow2", "raw", "vhdx", "vmdk"}, {"iso"}},
      {"VMMigrationState", [](const char* v) { return VMMigrationState(v).Valid(); },
       {"done", "failed", "flipped", "pending", "redefined", "rolling-back", "streaming", "target-ready", "verified"},
       {"rolling_back"}},
      {"MigrationBlockerCode", [](const char* v) { return MigrationBlockerCode(v).Valid(); },
       {"CPU_MODEL_MISMATCH", "NO_ROOT_VOLUME", "VOLUME_NODE_LOCAL"}, {"cpu_model_mismatch", "SAME"}},
      {"KeyPairKeyType", [](const char* v) { return KeyPairKeyType(v).Valid(); },
       {"ecdsa-sha2-nistp256", "ecdsa-sha2-nistp384", "ecdsa-sha2-nistp521", "ssh-ed25519", "ssh-rsa"},
       {"ssh-dss"}},
      {"PlacementSatisfaction", [](const char* v) { return PlacementSatisfaction(v).Valid(); },
       {"best-effort", "strict"}, {"best_effort"}},
      {"DisableInstanceAgentResultUninstallStatus",
       [](const char* v) { return DisableInstanceAgentResultUninstallStatus(v).Valid(); },
       {"deactivating", "failed", "not_connected", "not_supported", "requested"}, {"done"}},
      {"InstanceSessionSummaryKind", [](const char* v) { return InstanceSessionSummaryKind(v).Valid(); },
       {"port-forward", "shell"}, {"vnc"}},
  };
  for (const auto& c : cases) {
    for (const char* v : c.accepted) EXPECT_TRUE(c.valid(v)) << c.name << " " << v;
    // The refused value is printed in quotes, because an empty text or a leading space could not
    // be seen in the message otherwise.
    for (const char* v : c.refused) EXPECT_FALSE(c.valid(v)) << c.name << " '" << v << "'";
  }
}

}  // namespace
}  // namespace gen
