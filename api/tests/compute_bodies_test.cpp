// The compute API's irregular requests as they reach the fake platform over
// loopback HTTP: method, path, content type and the exact body.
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

// --- Over the wire -------------------------------------------------------------

using areatest::ComputeOverHTTP;

// What each irregular request carries: method, path, content type and the
// exact body (keys in order; optional keys only when set, also when false,
// zero or empty; required keys always, a list never set as null).
TEST_F(ComputeOverHTTP, RequestsCarryTheirExactBodies) {
  // One answer serves all the cases. A 204 without a body gives the client nothing to decode, so
  // calls with quite different response types all succeed and the test can look at the requests
  // alone.
  Answer(204, "", "");
  // Name is set before ImageId, yet the expected body is {"imageId":"img-1","name":"vm"}: the
  // order of assignment has no effect on the order of keys.
  CreateInstanceRequest launch;
  launch.Name = "vm";
  launch.ImageId = "img-1";
  UpdateInstanceRequest no_protection;
  // An optional flag set to false is not the same as one never set. This must send
  // {"stopProtection":false}, while the untouched request sends {}; dropping false would make it
  // impossible to turn the flag off.
  no_protection.StopProtection = false;
  RefreshAgentRequest refresh_empty;
  // Empty() makes a list that is set but holds nothing, and it is written as []. A default-built
  // list counts as never set and, under a required key, is written as null.
  refresh_empty.InstanceIds = List<std::string>::Empty();
  CreateImageFromInstanceRequest capture;
  capture.Name = "img";
  // Left untouched to show that the metadataOptions object is itself required: the body is
  // {"metadataOptions":{}}, not {}.
  ModifyInstanceMetadataOptionsJSONRequestBody metadata;
  ModifyInstanceMetadataOptionsJSONRequestBody tags_on;
  tags_on.MetadataOptions.InstanceMetadataTags = MetadataOptionsInstanceMetadataTags::kEnabled;
  // Zero is a set value and has to be written. Although assigned after the tags, the hop limit
  // comes first in the body, as the keys have a fixed order.
  tags_on.MetadataOptions.HttpPutResponseHopLimit = 0;
  RunCommandRequest command;
  // InstanceIds stays unset here, so the body carries "instanceIds":null; the next request differs
  // from it only by the empty list.
  command.Command = "uptime";
  RunCommandRequest command_on_none;
  command_on_none.Command = "uptime";
  command_on_none.InstanceIds = List<std::string>::Empty();
  StartInstanceSessionRequest shell;
  shell.Kind = StartInstanceSessionRequestKind::kShell;
  UpdateSessionQuotaRequest quota5;
  // One of three forms of this request: 5 here, 0 in a case below, and no value at all, which is
  // written as null. The key is sent in all three, so a quota of zero and no value stay distinct.
  quota5.ConcurrentSessions = 5;
  ImportKeyPairRequest key;
  key.Name = "k";
  // Holds spaces and an @ that must reach the body unchanged.
  key.PublicKey = "ssh-ed25519 AAAA k@h";
  CreatePlacementGroupRequest group;
  group.Name = "pg";
  CreatePlacementGroupRequest adopting_none;
  adopting_none.Name = "pg";
  // Here the list is optional: left unset, as in the group above, its key is missing from the
  // body; set but empty, it is written as []. It is never null in these cases, unlike the required
  // lists.
  adopting_none.AdoptInstanceIds = List<std::string>::Empty();
  SSHCAConfigRequest user_max;
  user_max.UserCertMaxValiditySeconds = 3600;
  RotateSSHCAKeyRequest not_immediate;
  // The counterpart of a rotation with nothing set: {} there, {"immediate":false} here.
  not_immediate.Immediate = false;
  SignSSHCertRequest user_cert;
  user_cert.PublicKey = "ssh-ed25519 AAAA";
  SignSSHHostCertRequest host_cert;
  host_cert.InstanceId = "i-1";
  host_cert.PublicKey = "ssh-ed25519 BBBB";
  // Set to an empty list on purpose, so principals appears as [] between instanceId and publicKey.
  host_cert.Principals = List<std::string>::Empty();
  // Nothing is assigned, and the body is still {"signRatePerMinute":0}. A required number goes out
  // with its default of zero, so forgetting to set it sends a real quota of 0 instead of leaving
  // the key out.
  UpdateSSHCAQuotaRequest zero_rate;

  // Common start of the paths that act on one instance; cases add their action to it, such as inst
  // + "/actions/start".
  const std::string inst = "/v1/projects/p1/compute/instances/i-1";
  // One request and what must arrive for it. The rows are built after the request objects above,
  // which the lambdas capture by reference, so those objects have to stay alive and unchanged
  // until the loop has run.
  struct Case {
    std::string name;
    // Tells whether the call succeeded. The calls return different response types, so each lambda
    // reduces its result to a bool to fit into one table.
    std::function<bool()> call;
    std::string method;
    std::string path;
    std::string content_type;  // "" for none
    // Compared as plain text, not as parsed JSON, so the order of keys, the spacing and the line
    // ends all count.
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
         // The content comes first in File and the name second. The name user-data.yaml appears
         // nowhere in the expected request, and the line breaks arrive as written. An empty File,
         // in the next case, still sends the text/plain header with an empty body.
         return bool(client_.ModifyInstanceUserDataWithTextBodyWithResponse(
             ctx_, "p1", "i-1", File{"#cloud-config\nruncmd: [ls]\n", "user-data.yaml"}));
       },
       "PUT", inst + "/user-data", "text/plain", "#cloud-config\nruncmd: [ls]\n"},
      {"empty user data",
       [&] { return bool(client_.ModifyInstanceUserDataWithTextBodyWithResponse(ctx_, "p1", "i-1", File{})); },
       "PUT", inst + "/user-data", "text/plain", ""},
      {"user data as a stream",
       [&] {
         // This form lets the caller name the content type and hand over a body source. The \r\n
         // in the script must arrive untouched, since rewriting line ends would alter the user's
         // data.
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
  // The cases share one client and one fake, so each round starts by clearing what the round
  // before has left.
  for (const auto& c : cases) {
    // Must come before the call: OnlyRequest is meant to find the single request of this case, and
    // earlier ones would still be there otherwise.
    fake_.ClearRequests();
    // A failed call ends the whole test, since there may be no request to look at. The checks
    // below carry on after a mismatch, so one run shows all the differences of a case, labelled
    // with its name.
    ASSERT_TRUE(c.call()) << c.name;
    auto r = OnlyRequest();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.path, c.path) << c.name;
    // The same for every case, so it has no column: none of these calls may add a query string to
    // its path.
    EXPECT_EQ(r.query, "") << c.name;
    // For calls without a body the expected value is "", so a content type sent along with nothing
    // would be caught here.
    EXPECT_EQ(r.Header("Content-Type"), c.content_type) << c.name;
    EXPECT_EQ(r.body, c.body) << c.name;
  }
}

}  // namespace
}  // namespace gen
