// The compute API (instances, lifecycle actions, sub-resources, key pairs,
// placement groups, the project SSH CA) through the generated client: what
// is particular to these operations, mostly over loopback HTTP against the
// fake platform.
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

TEST(ComputeOperations, TheAreaHoldsExactlyItsOperations) {
  const auto described = areatest::AreaOperations("compute");
  EXPECT_EQ(described.size(), std::size(kComputeOperations));
  EXPECT_EQ(described.size(), 51u);
  for (const auto& want : kComputeOperations) {
    auto it = described.find(want.name);
    ASSERT_NE(it, described.end()) << want.name << " is not in compute.yaml";
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

TEST(ComputeOperations, EveryOneIsAPlatformOperation) {
  const auto listed = areatest::PlatformOperations();
  if (listed.empty()) GTEST_SKIP() << "the list of platform operations is not readable here";
  for (const auto& want : kComputeOperations) {
    auto it = listed.find(want.name);
    ASSERT_NE(it, listed.end()) << want.name;
    EXPECT_EQ(it->second.first, want.method) << want.name;
    EXPECT_EQ(it->second.second, want.path) << want.name;
  }
}

// --- Over the wire -------------------------------------------------------------

// A fake platform whose every /v1/ request gets the answer set last with
// Answer(), so that any status, content type and body can be given to any
// operation; without Answer() the requests reach the fake's own routes.
class ComputeOverHTTP : public areatest::AnsweringTest {};

// Query keys: only the set ones, in the declared order, escaped as query
// components; the page token's key is snake case.
TEST_F(ComputeOverHTTP, ListQueriesKeepTheirOrderAndEscaping) {
  Answer(200, "application/json", R"({"items":[]})");
  ListInstancesParams all;
  all.State = InstanceState(InstanceState::kRunning);
  all.AvailabilityZone = "zone a/b&c";
  all.NodeId = "n-1";
  all.Limit = 50;
  all.PageToken = "t=1+2";
  ListInstancesParams state_and_limit;
  state_and_limit.State = InstanceState("running");
  state_and_limit.Limit = 50;
  ListInstancesParams unset;
  ListKeyPairsParams zero_limit;
  zero_limit.Limit = 0;
  ListKeyPairsParams both;
  both.Limit = 2;
  both.PageToken = "next";
  ListPlacementGroupsParams pg_token;
  pg_token.PageToken = "p g";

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
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, "GET") << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, c.query) << c.name;
  }
}

// The page token of an answer goes back as page_token and brings the next page.
TEST_F(ComputeOverHTTP, InstancePagesFollowTheirToken) {
  const std::string collection = "/v1/projects/p1/compute/instances";
  for (const char* id : {"i-1", "i-2", "i-3"}) {
    fake_.Create(collection, {{"id", id}, {"name", id}, {"state", "running"}, {"vcpus", 2}});
  }
  ListInstancesParams params;
  params.Limit = 2;
  std::vector<std::string> ids;
  for (int page = 0; page < 5; ++page) {
    auto rsp = client_.ListInstancesWithResponse(ctx_, "p1", &params);
    ASSERT_TRUE(rsp) << rsp.error().Text();
    ASSERT_TRUE(rsp->JSON200) << rsp->Body;
    for (const auto& i : rsp->JSON200->Items) ids.push_back(i.Id);
    if (!rsp->JSON200->NextPageToken) break;
    params.PageToken = *rsp->JSON200->NextPageToken;
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"i-1", "i-2", "i-3"}));
  auto log = fake_.Requests();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].query, "limit=2");
  EXPECT_TRUE(log[1].query.starts_with("limit=2&page_token=")) << log[1].query;
}

// What each irregular request carries: method, path, content type and the
// exact body (keys in order; optional keys only when set, also when false,
// zero or empty; required keys always, a list never set as null).
TEST_F(ComputeOverHTTP, RequestsCarryTheirExactBodies) {
  Answer(204, "", "");
  CreateInstanceRequest launch;
  launch.Name = "vm";
  launch.ImageId = "img-1";
  UpdateInstanceRequest no_protection;
  no_protection.StopProtection = false;
  RefreshAgentRequest refresh_empty;
  refresh_empty.InstanceIds = List<std::string>::Empty();
  CreateImageFromInstanceRequest capture;
  capture.Name = "img";
  ModifyInstanceMetadataOptionsJSONRequestBody metadata;
  ModifyInstanceMetadataOptionsJSONRequestBody tags_on;
  tags_on.MetadataOptions.InstanceMetadataTags = MetadataOptionsInstanceMetadataTags::kEnabled;
  tags_on.MetadataOptions.HttpPutResponseHopLimit = 0;
  RunCommandRequest command;
  command.Command = "uptime";
  RunCommandRequest command_on_none;
  command_on_none.Command = "uptime";
  command_on_none.InstanceIds = List<std::string>::Empty();
  StartInstanceSessionRequest shell;
  shell.Kind = StartInstanceSessionRequestKind::kShell;
  UpdateSessionQuotaRequest quota5;
  quota5.ConcurrentSessions = 5;
  ImportKeyPairRequest key;
  key.Name = "k";
  key.PublicKey = "ssh-ed25519 AAAA k@h";
  CreatePlacementGroupRequest group;
  group.Name = "pg";
  CreatePlacementGroupRequest adopting_none;
  adopting_none.Name = "pg";
  adopting_none.AdoptInstanceIds = List<std::string>::Empty();
  SSHCAConfigRequest user_max;
  user_max.UserCertMaxValiditySeconds = 3600;
  RotateSSHCAKeyRequest not_immediate;
  not_immediate.Immediate = false;
  SignSSHCertRequest user_cert;
  user_cert.PublicKey = "ssh-ed25519 AAAA";
  SignSSHHostCertRequest host_cert;
  host_cert.InstanceId = "i-1";
  host_cert.PublicKey = "ssh-ed25519 BBBB";
  host_cert.Principals = List<std::string>::Empty();
  UpdateSSHCAQuotaRequest zero_rate;

  const std::string inst = "/v1/projects/p1/compute/instances/i-1";
  struct Case {
    std::string name;
    std::function<bool()> call;
    std::string method;
    std::string path;
    std::string content_type;  // "" for none
    std::string body;
  } cases[] = {
      {"launch with name and image", [&] { return bool(client_.CreateInstanceWithResponse(ctx_, "p1", launch)); },
       "POST", "/v1/projects/p1/compute/instances", "application/json", R"({"imageId":"img-1","name":"vm"})"},
      {"update with nothing set", [&] { return bool(client_.UpdateInstanceWithResponse(ctx_, "p1", "i-1", {})); },
       "PATCH", inst, "application/json", "{}"},
      {"update with a false flag",
       [&] { return bool(client_.UpdateInstanceWithResponse(ctx_, "p1", "i-1", no_protection)); }, "PATCH", inst,
       "application/json", R"({"stopProtection":false})"},
      {"refresh with a list never set", [&] { return bool(client_.RefreshAgentWithResponse(ctx_, "p1", {})); },
       "POST", "/v1/projects/p1/compute/instances/actions/refresh-agent", "application/json",
       R"({"instanceIds":null})"},
      {"refresh with an empty list",
       [&] { return bool(client_.RefreshAgentWithResponse(ctx_, "p1", refresh_empty)); }, "POST",
       "/v1/projects/p1/compute/instances/actions/refresh-agent", "application/json", R"({"instanceIds":[]})"},
      {"capture with only a name",
       [&] { return bool(client_.CreateImageFromInstanceWithResponse(ctx_, "p1", "i-1", capture)); }, "POST",
       inst + "/actions/create-image", "application/json", R"({"name":"img"})"},
      {"start with nothing set", [&] { return bool(client_.StartInstanceWithResponse(ctx_, "p1", "i-1", {})); },
       "POST", inst + "/actions/start", "application/json", "{}"},
      {"stop with nothing set", [&] { return bool(client_.StopInstanceWithResponse(ctx_, "p1", "i-1", {})); },
       "POST", inst + "/actions/stop", "application/json", "{}"},
      {"migrate with nothing set", [&] { return bool(client_.MigrateInstanceWithResponse(ctx_, "p1", "i-1", {})); },
       "POST", inst + "/actions/migrate", "application/json", "{}"},
      {"metadata options with none set",
       [&] { return bool(client_.ModifyInstanceMetadataOptionsWithResponse(ctx_, "p1", "i-1", metadata)); }, "POST",
       inst + "/actions/modify-metadata-options", "application/json", R"({"metadataOptions":{}})"},
      {"metadata options with two set",
       [&] { return bool(client_.ModifyInstanceMetadataOptionsWithResponse(ctx_, "p1", "i-1", tags_on)); }, "POST",
       inst + "/actions/modify-metadata-options", "application/json",
       R"({"metadataOptions":{"httpPutResponseHopLimit":0,"instanceMetadataTags":"enabled"}})"},
      {"reboot has no body", [&] { return bool(client_.RebootInstanceWithResponse(ctx_, "p1", "i-1")); }, "POST",
       inst + "/actions/reboot", "", ""},
      {"console has no body", [&] { return bool(client_.OpenVNCConsoleWithResponse(ctx_, "p1", "i-1")); }, "POST",
       inst + "/actions/console-vnc", "", ""},
      {"revoke has no body", [&] { return bool(client_.RevokeInstanceCredentialsWithResponse(ctx_, "p1", "i-1")); },
       "POST", inst + "/actions/revoke-credentials", "", ""},
      {"user data of two lines",
       [&] {
         return bool(client_.ModifyInstanceUserDataWithTextBodyWithResponse(
             ctx_, "p1", "i-1", File{"#cloud-config\nruncmd: [ls]\n", "user-data.yaml"}));
       },
       "PUT", inst + "/user-data", "text/plain", "#cloud-config\nruncmd: [ls]\n"},
      {"empty user data",
       [&] { return bool(client_.ModifyInstanceUserDataWithTextBodyWithResponse(ctx_, "p1", "i-1", File{})); },
       "PUT", inst + "/user-data", "text/plain", ""},
      {"user data as a stream",
       [&] {
         return bool(client_.ModifyInstanceUserDataWithBodyWithResponse(
             ctx_, "p1", "i-1", "text/x-shellscript", base::http::BytesBody("#!/bin/sh\r\necho hi")));
       },
       "PUT", inst + "/user-data", "text/x-shellscript", "#!/bin/sh\r\necho hi"},
      {"session with nothing set",
       [&] { return bool(client_.StartInstanceSessionWithResponse(ctx_, "p1", "i-1", {})); }, "POST",
       inst + "/sessions", "application/json", "{}"},
      {"shell session", [&] { return bool(client_.StartInstanceSessionWithResponse(ctx_, "p1", "i-1", shell)); },
       "POST", inst + "/sessions", "application/json", R"({"kind":"shell"})"},
      {"session close", [&] { return bool(client_.CloseInstanceSessionWithResponse(ctx_, "p1", "i-1", "s-1")); },
       "DELETE", inst + "/sessions/s-1", "", ""},
      {"command on a list never set", [&] { return bool(client_.RunCommandWithResponse(ctx_, "p1", command)); },
       "POST", "/v1/projects/p1/compute/run-command", "application/json",
       R"({"command":"uptime","instanceIds":null})"},
      {"command on an empty list",
       [&] { return bool(client_.RunCommandWithResponse(ctx_, "p1", command_on_none)); }, "POST",
       "/v1/projects/p1/compute/run-command", "application/json", R"({"command":"uptime","instanceIds":[]})"},
      {"session quota of 5", [&] { return bool(client_.UpdateSessionQuotaWithResponse(ctx_, "p1", quota5)); },
       "PATCH", "/v1/admin/compute/projects/p1/session-quota", "application/json", R"({"concurrentSessions":5})"},
      {"session quota of 0",
       [&] { return bool(client_.UpdateSessionQuotaWithResponse(ctx_, "p1", UpdateSessionQuotaRequest{0})); }, "PATCH",
       "/v1/admin/compute/projects/p1/session-quota", "application/json", R"({"concurrentSessions":0})"},
      {"session quota of no value", [&] { return bool(client_.UpdateSessionQuotaWithResponse(ctx_, "p1", {})); },
       "PATCH", "/v1/admin/compute/projects/p1/session-quota", "application/json", R"({"concurrentSessions":null})"},
      {"key pair with name and key", [&] { return bool(client_.ImportKeyPairWithResponse(ctx_, "p1", key)); },
       "POST", "/v1/projects/p1/compute/key-pairs", "application/json",
       R"({"name":"k","publicKey":"ssh-ed25519 AAAA k@h"})"},
      {"key pair delete", [&] { return bool(client_.DeleteKeyPairWithResponse(ctx_, "p1", "kp-1")); }, "DELETE",
       "/v1/projects/p1/compute/key-pairs/kp-1", "", ""},
      {"group with only a name", [&] { return bool(client_.CreatePlacementGroupWithResponse(ctx_, "p1", group)); },
       "POST", "/v1/projects/p1/compute/placement-groups", "application/json", R"({"name":"pg"})"},
      {"group adopting no instances",
       [&] { return bool(client_.CreatePlacementGroupWithResponse(ctx_, "p1", adopting_none)); }, "POST",
       "/v1/projects/p1/compute/placement-groups", "application/json", R"({"adoptInstanceIds":[],"name":"pg"})"},
      {"CA settings with nothing set", [&] { return bool(client_.PutSSHCAConfigWithResponse(ctx_, "p1", {})); },
       "PUT", "/v1/projects/p1/ssh-ca/config", "application/json", "{}"},
      {"CA settings with one set", [&] { return bool(client_.PutSSHCAConfigWithResponse(ctx_, "p1", user_max)); },
       "PUT", "/v1/projects/p1/ssh-ca/config", "application/json", R"({"userCertMaxValiditySeconds":3600})"},
      {"rotation without immediate", [&] { return bool(client_.RotateSSHCAKeyWithResponse(ctx_, "p1", {})); },
       "POST", "/v1/projects/p1/ssh-ca/rotate-key", "application/json", "{}"},
      {"rotation not immediate", [&] { return bool(client_.RotateSSHCAKeyWithResponse(ctx_, "p1", not_immediate)); },
       "POST", "/v1/projects/p1/ssh-ca/rotate-key", "application/json", R"({"immediate":false})"},
      {"user certificate", [&] { return bool(client_.SignSSHUserCertWithResponse(ctx_, "p1", user_cert)); }, "POST",
       "/v1/projects/p1/ssh-ca/sign", "application/json", R"({"publicKey":"ssh-ed25519 AAAA"})"},
      {"host certificate", [&] { return bool(client_.SignSSHHostCertWithResponse(ctx_, "p1", host_cert)); }, "POST",
       "/v1/projects/p1/ssh-ca/sign-host", "application/json",
       R"({"instanceId":"i-1","principals":[],"publicKey":"ssh-ed25519 BBBB"})"},
      {"signing quota of 0", [&] { return bool(client_.UpdateSSHCAQuotaWithResponse(ctx_, "p1", zero_rate)); },
       "PATCH", "/v1/admin/compute/projects/p1/ssh-ca/quota", "application/json", R"({"signRatePerMinute":0})"},
  };
  for (const auto& c : cases) {
    fake_.ClearRequests();
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    EXPECT_EQ(r.query, "") << c.name;
    EXPECT_EQ(r.Header("Content-Type"), c.content_type) << c.name;
    EXPECT_EQ(r.body, c.body) << c.name;
  }
}

// Which typed field each answer fills: the declared status with a JSON
// content type, and nothing else.
TEST_F(ComputeOverHTTP, EachDeclaredStatusFillsItsOwnField) {
  const std::string problem409 =
      R"({"code":"IMAGE_POOL_MISMATCH","status":409,"title":"Conflict","type":"about:blank","requestId":"r1",)"
      R"("details":{"imageId":"img-1","imagePools":["rbd-a"],"storageClass":"fast","storageClasses":["std"],"nodeId":"n9"}})";
  const std::string plain_problem = R"({"code":"NOT_FOUND","status":404,"title":"Not Found","type":"about:blank"})";
  const std::string instance = R"({"id":"i-1","state":"running","vcpus":2,"memoryBytes":1024})";
  const std::string migration = R"({"id":"m-1","instanceId":"i-1","state":"streaming","targetNodeId":"n2"})";

#define FIELD(r, f) std::pair<std::string, bool>(#f, (r)->f.has_value())
  using Fields = std::vector<std::pair<std::string, bool>>;
  struct Case {
    std::string name;
    int status;
    std::string content_type;
    std::string body;
    std::function<base::Result<Fields>()> call;
    std::string filled;  // the one field filled, "" for none
  } cases[] = {
      {"launch accepted", 202, "application/json", instance,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateInstanceWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON409),
                       FIELD(r, ApplicationproblemJSON422), FIELD(r, ApplicationproblemJSON429),
                       FIELD(r, ApplicationproblemJSON503)};
       },
       "JSON202"},
      {"launch accepted without JSON", 202, "text/plain", instance,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateInstanceWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"launch refused by the storage class", 409, "application/problem+json", problem409,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateInstanceWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON400), FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON409"},
      {"launch unprocessable", 422, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateInstanceWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON409), FIELD(r, ApplicationproblemJSON422)};
       },
       "ApplicationproblemJSON422"},
      {"instance missing", 404, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetInstanceWithResponse(ctx_, "p1", "i-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
      {"instance missing, plain text", 404, "text/plain", "not found",
       [&]() -> base::Result<Fields> {
         auto r = client_.GetInstanceWithResponse(ctx_, "p1", "i-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"capture conflict is a plain problem", 409, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.CreateImageFromInstanceWithResponse(ctx_, "p1", "i-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       "ApplicationproblemJSON409"},
      {"reboot declares no error", 404, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.RebootInstanceWithResponse(ctx_, "p1", "i-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202)};
       },
       ""},
      {"terminate 404 is undeclared", 404, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.TerminateInstanceWithResponse(ctx_, "p1", "i-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"migration accepted", 202, "application/json", migration,
       [&]() -> base::Result<Fields> {
         auto r = client_.MigrateInstanceWithResponse(ctx_, "p1", "i-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON202"},
      {"console opened", 201, "application/json", R"({"kind":"serial","token":"t","url":"wss://c"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.OpenSerialConsoleWithResponse(ctx_, "p1", "i-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON404), FIELD(r, ApplicationproblemJSON503)};
       },
       "JSON201"},
      {"console answered 200", 200, "application/json", R"({"kind":"serial"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.OpenSerialConsoleWithResponse(ctx_, "p1", "i-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201)};
       },
       ""},
      {"start conflict as text", 409, "text/plain", "conflict",
       [&]() -> base::Result<Fields> {
         auto r = client_.StartInstanceWithResponse(ctx_, "p1", "i-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON409)};
       },
       ""},
      {"start unavailable", 503, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.StartInstanceWithResponse(ctx_, "p1", "i-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON202), FIELD(r, ApplicationproblemJSON429), FIELD(r, ApplicationproblemJSON503)};
       },
       "ApplicationproblemJSON503"},
      {"user data read", 200, "text/plain", "#cloud-config\n",
       [&]() -> base::Result<Fields> {
         auto r = client_.GetInstanceUserDataWithResponse(ctx_, "p1", "i-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"user data of a missing instance", 404, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetInstanceUserDataWithResponse(ctx_, "p1", "i-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
      {"user data replaced", 200, "application/json", instance,
       [&]() -> base::Result<Fields> {
         auto r = client_.ModifyInstanceUserDataWithTextBodyWithResponse(ctx_, "p1", "i-1", File{"x", ""});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON200"},
      {"session closed", 204, "", "",
       [&]() -> base::Result<Fields> {
         auto r = client_.CloseInstanceSessionWithResponse(ctx_, "p1", "i-1", "s-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"session opened", 201, "application/json", R"({"sessionId":"s-1","kind":"shell","state":"pending"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.StartInstanceSessionWithResponse(ctx_, "p1", "i-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201), FIELD(r, ApplicationproblemJSON409)};
       },
       "JSON201"},
      {"session answered 200", 200, "application/json", R"({"sessionId":"s-1"})",
       [&]() -> base::Result<Fields> {
         auto r = client_.StartInstanceSessionWithResponse(ctx_, "p1", "i-1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON201)};
       },
       ""},
      {"key pair deleted", 204, "", "",
       [&]() -> base::Result<Fields> {
         auto r = client_.DeleteKeyPairWithResponse(ctx_, "p1", "kp-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, ApplicationproblemJSON404)};
       },
       ""},
      {"placement group missing", 404, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetPlacementGroupWithResponse(ctx_, "p1", "pg-1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
      {"CA settings declare no 404", 404, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.GetSSHCAConfigWithResponse(ctx_, "p1");
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403)};
       },
       ""},
      {"rotation of a missing CA", 404, "application/problem+json", plain_problem,
       [&]() -> base::Result<Fields> {
         auto r = client_.RotateSSHCAKeyWithResponse(ctx_, "p1", {});
         if (!r) return std::unexpected(r.error());
         return Fields{FIELD(r, JSON200), FIELD(r, ApplicationproblemJSON403), FIELD(r, ApplicationproblemJSON404)};
       },
       "ApplicationproblemJSON404"},
  };
#undef FIELD
  for (const auto& c : cases) {
    Answer(c.status, c.content_type, c.body);
    auto fields = c.call();
    ASSERT_TRUE(fields) << c.name << ": " << fields.error().Text();
    for (const auto& [field, set] : *fields) EXPECT_EQ(set, field == c.filled) << c.name << ": " << field;
  }
}

TEST_F(ComputeOverHTTP, ThePoolMismatchKeepsItsDetailsAndDropsTheRest) {
  Answer(409, "application/problem+json",
         R"({"code":"IMAGE_POOL_MISMATCH","status":409,"title":"Conflict","type":"about:blank",)"
         R"("details":{"imageId":"img-1","imagePools":["rbd-a","rbd-b"],"storageClass":"fast","copyRefusal":"full",)"
         R"("nodeId":"n9"}})");
  auto rsp = client_.CreateInstanceWithResponse(ctx_, "p1", {});
  ASSERT_TRUE(rsp) << rsp.error().Text();
  EXPECT_EQ(rsp->StatusCode(), 409);
  ASSERT_TRUE(rsp->ApplicationproblemJSON409);
  const auto& p = *rsp->ApplicationproblemJSON409;
  EXPECT_EQ(p.Code, "IMAGE_POOL_MISMATCH");
  ASSERT_TRUE(p.Details);
  EXPECT_EQ(p.Details->ImageId, "img-1");
  EXPECT_EQ(p.Details->ImagePools, (List<std::string>{"rbd-a", "rbd-b"}));
  EXPECT_EQ(p.Details->CopyRefusal, "full");
  EXPECT_FALSE(p.Details->StorageClasses);
  EXPECT_NE(rsp->Body.find("\"nodeId\":\"n9\""), std::string::npos);  // Body keeps the whole answer

  // A body without requestId (the fake always adds one) leaves it empty.
  base::http::Response bare;
  bare.status_code = 409;
  bare.status = "409 Conflict";
  bare.header.Set("Content-Type", "application/problem+json");
  bare.body = R"({"code":"PLACEMENT_GROUP_AT_CAPACITY","status":409,"details":{"group":"pg-1"}})";
  auto parsed = ParseCreateInstanceResponse(std::move(bare));
  ASSERT_TRUE(parsed) << parsed.error().Text();
  ASSERT_TRUE(parsed->ApplicationproblemJSON409);
  EXPECT_EQ(parsed->ApplicationproblemJSON409->RequestId, "");
  EXPECT_EQ(parsed->ApplicationproblemJSON409->Details, ImagePoolMismatchDetails{});

  // imagePools as one string is the wrong kind: the typed call fails.
  Answer(409, "application/problem+json", R"({"code":"IMAGE_POOL_MISMATCH","details":{"imagePools":"rbd-a"}})");
  auto wrong = client_.CreateInstanceWithResponse(ctx_, "p1", {});
  ASSERT_FALSE(wrong);
  EXPECT_TRUE(wrong.error().Text().starts_with("json: ")) << wrong.error().Text();
}

// Instances as the platform stores them, read back through GetInstance.
TEST_F(ComputeOverHTTP, InstancesDecodeAsTheyCome) {
  const std::string path = "/v1/projects/p1/compute/instances/i-1";
  fake_.Put(path, {{"id", "i-1"},
                   {"name", "web"},
                   {"state", "hibernating"},
                   {"health", "agent_disabled"},
                   {"vcpus", 4},
                   {"memoryBytes", 8589934592LL},
                   {"tags", fakeapi::Json::object()},
                   {"primaryPrivateIP", "10.0.0.5"},
                   {"privateIp", "10.0.0.5"},
                   {"metadataOptions", {{"httpTokens", "required"}}},
                   {"healthReason", {{"code", "agent_disabled"}, {"message", "off"}}},
                   {"networkInterfaces", fakeapi::Json::array({{{"deviceIndex", 0}, {"nicId", "nic-1"}, {"primary", true}}})},
                   {"somethingNew", {1, 2}}});
  auto rsp = client_.GetInstanceWithResponse(ctx_, "p1", "i-1");
  ASSERT_TRUE(rsp) << rsp.error().Text();
  ASSERT_TRUE(rsp->JSON200) << rsp->Body;
  const Instance& i = *rsp->JSON200;
  EXPECT_EQ(i.State.Value(), "hibernating");  // outside the list, kept as it came
  EXPECT_FALSE(i.State.Valid());
  EXPECT_EQ(i.Health, InstanceHealth(InstanceHealth::kAgentDisabled));
  EXPECT_EQ(i.MemoryBytes, 8589934592LL);
  ASSERT_TRUE(i.Tags);  // present and empty, apart from absent
  EXPECT_TRUE(i.Tags->empty());
  EXPECT_EQ(i.PrimaryPrivateIP, "10.0.0.5");
  EXPECT_EQ(i.PrivateIp, "10.0.0.5");
  EXPECT_FALSE(i.StopProtection);  // absent required key
  EXPECT_FALSE(i.StopForce);
  ASSERT_TRUE(i.MetadataOptions);
  EXPECT_EQ(i.MetadataOptions->HttpTokens, MetadataOptionsHttpTokens(MetadataOptionsHttpTokens::kRequired));
  EXPECT_FALSE(i.MetadataOptions->HttpEndpoint);
  ASSERT_TRUE(i.NetworkInterfaces);
  EXPECT_TRUE((*i.NetworkInterfaces)[0].Primary);

  fake_.Put(path, {{"id", "i-1"}, {"vcpus", 2.5}});
  auto fraction = client_.GetInstanceWithResponse(ctx_, "p1", "i-1");
  ASSERT_FALSE(fraction);
  EXPECT_TRUE(fraction.error().Text().starts_with("json: ")) << fraction.error().Text();

  fake_.Put(path, {{"id", "i-1"}});
  auto bare = client_.GetInstanceWithResponse(ctx_, "p1", "i-1");
  ASSERT_TRUE(bare && bare->JSON200);
  EXPECT_FALSE(bare->JSON200->Tags);
}

// The records particular to the actions, sub-resources, key pairs and CA.
TEST_F(ComputeOverHTTP, ActionAndSubResourceRecordsDecode) {
  Answer(200, "application/json", R"({"revokedCount":0})");
  auto revoked = client_.RevokeInstanceCredentialsWithResponse(ctx_, "p1", "i-1");
  ASSERT_TRUE(revoked && revoked->JSON200);
  EXPECT_EQ(revoked->JSON200->RevokedCount, 0);

  Answer(202, "application/json", R"({"id":"m-1","instanceId":"i-1","state":"rolling-back","volumeId":"v"})");
  auto migrated = client_.MigrateInstanceWithResponse(ctx_, "p1", "i-1", {});
  ASSERT_TRUE(migrated && migrated->JSON202);
  EXPECT_EQ(migrated->JSON202->State, VMMigrationState(VMMigrationState::kRollingBack));
  EXPECT_FALSE(migrated->JSON202->StartOnTarget);

  Answer(200, "application/json",
         R"({"instance":{"id":"i-1","agentEnabled":false},"uninstall":{"message":"m","status":"vanished"}})");
  auto disabled = client_.DisableInstanceAgentWithResponse(ctx_, "p1", "i-1");
  ASSERT_TRUE(disabled && disabled->JSON200);
  EXPECT_EQ(disabled->JSON200->Uninstall.Status.Value(), "vanished");
  EXPECT_FALSE(disabled->JSON200->Uninstall.Status.Valid());
  EXPECT_EQ(disabled->JSON200->Instance.AgentEnabled, false);

  Answer(200, "application/json",
         R"({"activation":"install-command","alreadyEnabled":false,"installCommand":"curl x | sh",)"
         R"("instance":{"id":"i-1"}})");
  auto enabled = client_.EnableInstanceAgentWithResponse(ctx_, "p1", "i-1", {});
  ASSERT_TRUE(enabled && enabled->JSON200);
  EXPECT_EQ(enabled->JSON200->Activation,
            EnableInstanceAgentResultActivation(EnableInstanceAgentResultActivation::kInstallCommand));
  EXPECT_FALSE(enabled->JSON200->ExpiresAt);

  Answer(200, "text/plain", "#cloud-config\nruncmd: [ls]\n");
  auto user_data = client_.GetInstanceUserDataWithResponse(ctx_, "p1", "i-1");
  ASSERT_TRUE(user_data);
  EXPECT_EQ(user_data->Body, "#cloud-config\nruncmd: [ls]\n");
  EXPECT_EQ(user_data->ContentType(), "text/plain");

  Answer(200, "application/json", R"({"hasCertificate":false,"instanceId":"i-1"})");
  auto cert = client_.DescribeInstanceSSHHostCertWithResponse(ctx_, "p1", "i-1");
  ASSERT_TRUE(cert && cert->JSON200);
  EXPECT_FALSE(cert->JSON200->HasCertificate);
  EXPECT_FALSE(cert->JSON200->Principals);
  EXPECT_FALSE(cert->JSON200->CaGeneration);

  Answer(200, "application/json",
         R"({"instanceId":"i-1","sourceNodeId":"n1","destinations":[{"nodeId":"n2","eligible":false,)"
         R"("migrationTransport":"down","blockers":[{"code":"MIGRATION_TRANSPORT_DOWN","detail":"d"}]}]})");
  auto destinations = client_.ListInstanceMigrationDestinationsWithResponse(ctx_, "p1", "i-1");
  ASSERT_TRUE(destinations && destinations->JSON200);
  ASSERT_EQ(destinations->JSON200->Destinations.size(), 1u);
  const auto& d = destinations->JSON200->Destinations[0];
  ASSERT_TRUE(d.Blockers);
  EXPECT_EQ((*d.Blockers)[0].Code, MigrationBlockerCode(MigrationBlockerCode::kMigrationTransportDown));
  EXPECT_FALSE(destinations->JSON200->InstanceBlockers);

  Answer(200, "application/json", R"({"concurrentSessions":3,"default":5,"isOverride":true,"projectId":"p1"})");
  auto quota = client_.GetSessionQuotaWithResponse(ctx_, "p1");
  ASSERT_TRUE(quota && quota->JSON200);
  EXPECT_EQ(quota->JSON200->Default, 5);
  EXPECT_TRUE(quota->JSON200->IsOverride);

  Answer(200, "application/json",
         R"({"id":"pg-1","level":"rack","satisfaction":"strict","strategy":"spread",)"
         R"("violation":{"detail":"ok","violated":false}})");
  auto group = client_.GetPlacementGroupWithResponse(ctx_, "p1", "pg-1");
  ASSERT_TRUE(group && group->JSON200);
  EXPECT_EQ(group->JSON200->Level, PlacementLevel(PlacementLevel::kRack));
  ASSERT_TRUE(group->JSON200->Violation);
  EXPECT_FALSE(group->JSON200->Violation->Collocations);

  Answer(200, "application/json", R"({"id":"kp-1","keyType":"ssh-dss"})");
  auto key = client_.GetKeyPairWithResponse(ctx_, "p1", "kp-1");
  ASSERT_TRUE(key && key->JSON200);
  EXPECT_EQ(key->JSON200->KeyType.Value(), "ssh-dss");
  EXPECT_FALSE(key->JSON200->KeyType.Valid());

  Answer(201, "application/json", R"({"id":"kp-1","createdAt":"yesterday"})");
  auto imported = client_.ImportKeyPairWithResponse(ctx_, "p1", {});
  ASSERT_FALSE(imported);
  EXPECT_NE(imported.error().Text().find("yesterday"), std::string::npos) << imported.error().Text();

  Answer(200, "application/json", R"({"cert":"c","principals":["root"],"serial":"7","validUntil":"2030-01-01T00:00:00Z"})");
  auto signed_cert = client_.SignSSHUserCertWithResponse(ctx_, "p1", {});
  ASSERT_TRUE(signed_cert && signed_cert->JSON200);
  EXPECT_FALSE(signed_cert->JSON200->ValidFrom);
  EXPECT_EQ(signed_cert->JSON200->Serial, "7");

  Answer(200, "application/json",
         R"({"immediate":true,"newGeneration":2,"newPublicKey":"k","oldGeneration":1,"oldPurged":true})");
  auto rotated = client_.RotateSSHCAKeyWithResponse(ctx_, "p1", {});
  ASSERT_TRUE(rotated && rotated->JSON200);
  EXPECT_EQ(rotated->JSON200->NewGeneration, 2);
  EXPECT_FALSE(rotated->JSON200->PurgeAt);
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
    auto r = NewGetInstanceRequest("http://h/", c.project, c.instance);
    ASSERT_TRUE(r) << r.error().Text();
    EXPECT_EQ(r->url, c.want);
  }
  auto session = NewDescribeInstanceSessionRequest("http://h/api/", "p1", "i-1", "s#1");
  ASSERT_TRUE(session);
  EXPECT_EQ(session->url, "http://h/api/v1/projects/p1/compute/instances/i-1/sessions/s%231");
}

TEST(ComputeEnumerations, ValidAcceptsExactlyTheListedValues) {
  struct Case {
    const char* name;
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
    for (const char* v : c.refused) EXPECT_FALSE(c.valid(v)) << c.name << " '" << v << "'";
  }
}

}  // namespace
}  // namespace gen
