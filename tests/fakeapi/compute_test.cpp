// The compute area of the fake platform over real HTTP.
#include "tests/fakeapi/compute.h"

#include <gtest/gtest.h>

#include "base/http/http.h"
#include "tests/fakeapi/test_fixture.h"

namespace fakeapi {
namespace {

// Exercises the compute routes of the fake platform over HTTP: instances, key pairs, instance
// types, images, volumes, network interfaces and the SSH CA configuration. The tests go through
// the fixture's helpers, which send a request, check its status and hand back the parsed JSON.
// Time plays no part in the states checked here: an instance or volume moves on as it is read with
// GET, so the number and order of reads decide which state a test sees. Requests under /__fake/
// change that pace, force outcomes and add images. Ids from one answer build the paths of later
// calls, so a launch comes before the checks on its volume or interface.
constexpr const char* kKey =
    "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIAgf5ZG2moFFYd+aSP0CYrB9G9DxK1nNaD2sRfKC+NrO test@example";
// Belongs to kKey: a new key there needs a new value here, or KeyPairsCarryTypeAndFingerprint
// fails.
constexpr const char* kKeyFingerprint = "SHA256:ZMCnVuO7xE/QbcKz2CGxGVEjVZ0ko3TqjVTLvoSP/Kw";
constexpr const char* kInstances = "/v1/projects/p-1/compute/instances";
constexpr const char* kImage = "img-ubuntu-24-04-amd64";

// Adds compute shorthand to FakeFixture, which supplies Call, CallJSON and the server object
// fake_. Want is for answers whose status is known; tests that need headers or raw bodies use
// Call.
class ComputeFake : public FakeFixture {
 protected:
  // The JSON answer of a call, failing the test on another status.
  Json Want(int status, const std::string& method, const std::string& path,
            std::optional<Json> body = std::nullopt) {
    return CallJSON(method, path, std::move(body), status);
  }

  // A new instance of type m1.small from the seeded image.
  Json Launch(Json extra = Json::object()) {
    // The counter goes up before use, so names run web-1, web-2 and so on. They must differ within
    // a test, because a second instance of the same name is refused with 409.
    Json body = {{"name", "web-" + std::to_string(++launched_)},
                 {"imageId", kImage},
                 {"instanceType", "m1.small"}};
    // Members of extra win over the defaults, so {"name", "taken"} replaces web-1. The merge is
    // shallow: a nested object such as tags is taken whole.
    body.update(extra);
    // Creation is accepted with 202 and not yet finished; the returned instance is in state
    // creating and needs reads to get further.
    return Want(202, "POST", kInstances, body);
  }

  // The states seen on `reads` GETs of `path` ("gone" for a 404).
  std::vector<std::string> StatesOn(const std::string& path, int reads) {
    // The reads are the point as much as the list: each GET can push the object one step on, so
    // some tests call this and drop the result just to reach a state.
    std::vector<std::string> out;
    for (int i = 0; i < reads; ++i) {
      auto r = Call("GET", path);
      // On a transport error the list stays short, so a comparison with the expected states fails
      // instead of the test crashing on an empty result.
      if (!r) return out;
      // The status is looked at first because a 404 carries a problem document, which describes
      // the error and not the object.
      out.push_back(
          r->status_code == 404 ? "gone" : Json::parse(r->body, nullptr, false).value("state", ""));
    }
    return out;
  }

  // Starts from 0 in each test, since gtest builds a new fixture object for every one.
  int launched_ = 0;
};

using States = std::vector<std::string>;

// Runs a table of requests that must be refused, each checked for status, content type and problem
// code. The set-up creates what the conflict cases collide with: a key pair and an instance both
// named taken, and a protected instance.
TEST_F(ComputeFake, RefusesBadRequestsWithTheirStatusAndCode) {
  Want(201, "POST", "/v1/projects/p-1/compute/key-pairs",
       Json{{"name", "taken"}, {"publicKey", kKey}});
  Launch({{"name", "taken"}});
  // The protected instance also serves the bad update and metadata cases, which need an existing
  // id to get past the 404. Like the instance before it, it is an m1.small, which is why removing
  // that type is refused as in use.
  const std::string protected_id = Launch({{"terminationProtection", true}})["id"];
  // A request with a free name, a seeded image and a seeded type, so that a case built on it is
  // refused for its own change alone.
  const Json base = {{"name", "n"}, {"imageId", kImage}, {"instanceType", "m1.small"}};
  auto with = [&base](Json changes) {
    Json b = base;
    // merge_patch deletes a member whose new value is null. With {"name", nullptr} the body keeps
    // only imageId and instanceType; with {"name", 7} the name is replaced.
    b.merge_patch(changes);
    return b;
  };
  // One refused request and its expected answer; name only labels failures. In the case of the
  // mismatched key type, kKey + 12 skips the 11 characters of ssh-ed25519 and the space, so the
  // blob of an ed25519 key follows the word ssh-rsa.
  struct Case {
    const char* name;
    const char* method;
    std::string path;
    // A null Json() means that no body is sent, while Json::object() sends an empty object.
    Json body;
    int status;
    const char* code;
  } cases[] = {
      {"instance without name", "POST", kInstances, with({{"name", nullptr}}), 400,
       "INVALID_ARGUMENT"},
      {"instance without image", "POST", kInstances, with({{"imageId", nullptr}}), 400,
       "INVALID_ARGUMENT"},
      {"custom shape without memory", "POST", kInstances,
       with({{"instanceType", nullptr}, {"vcpus", 2}}), 400, "INVALID_ARGUMENT"},
      {"noNetwork with subnets", "POST", kInstances,
       with({{"noNetwork", true}, {"subnetIds", {"s-1"}}}), 400, "INVALID_INPUT"},
      {"noNetwork with a pool", "POST", kInstances,
       with({{"noNetwork", true}, {"floatingIPPool", "default"}}), 400, "INVALID_INPUT"},
      {"unknown instance type", "POST", kInstances, with({{"instanceType", "x9.huge"}}), 400,
       "INVALID_ARGUMENT"},
      {"unknown image", "POST", kInstances, with({{"imageId", "img-none"}}), 400,
       "INVALID_ARGUMENT"},
      {"unknown key pair", "POST", kInstances, with({{"keyPairName", "none"}}), 400,
       "INVALID_ARGUMENT"},
      {"unknown region pool", "POST", kInstances, with({{"floatingIPPool", "mars"}}), 422,
       "REGION_UNKNOWN"},
      {"name of a name taken", "POST", kInstances, with({{"name", "taken"}}), 409,
       "ALREADY_EXISTS"},
      {"name of the wrong type", "POST", kInstances, with({{"name", 7}}), 400, "INVALID_ARGUMENT"},
      {"terminate a protected instance", "POST",
       std::string(kInstances) + "/" + protected_id + "/actions/terminate", Json::object(), 409,
       "TERMINATION_PROTECTED"},
      {"read a missing instance", "GET", std::string(kInstances) + "/i-none", Json(), 404,
       "NOT_FOUND"},
      {"update a missing instance", "PATCH", std::string(kInstances) + "/i-none", Json::object(),
       404, "NOT_FOUND"},
      {"bad desired state",
       "PATCH",
       std::string(kInstances) + "/" + protected_id,
       {{"desiredState", "paused"}},
       400,
       "INVALID_ARGUMENT"},
      {"metadata options missing", "POST",
       std::string(kInstances) + "/" + protected_id + "/actions/modify-metadata-options",
       Json::object(), 400, "INVALID_ARGUMENT"},
      {"key not in OpenSSH form",
       "POST",
       "/v1/projects/p-1/compute/key-pairs",
       {{"name", "k"}, {"publicKey", "not a key"}},
       400,
       "INVALID_ARGUMENT"},
      {"key whose blob names another type",
       "POST",
       "/v1/projects/p-1/compute/key-pairs",
       {{"name", "k"}, {"publicKey", std::string("ssh-rsa ") + (kKey + 12)}},
       400,
       "INVALID_ARGUMENT"},
      {"key pair name taken",
       "POST",
       "/v1/projects/p-1/compute/key-pairs",
       {{"name", "taken"}, {"publicKey", kKey}},
       409,
       "ALREADY_EXISTS"},
      {"instance type name taken",
       "POST",
       "/v1/compute/instance-types",
       {{"name", "m1.small"},
        {"architecture", "amd64"},
        {"hypervisorDriver", "kvm"},
        {"vcpus", 1},
        {"memoryBytes", 1024}},
       409,
       "ALREADY_EXISTS"},
      {"instance type without vcpus",
       "POST",
       "/v1/compute/instance-types",
       {{"name", "t"},
        {"architecture", "amd64"},
        {"hypervisorDriver", "kvm"},
        {"memoryBytes", 1024}},
       400,
       "INVALID_ARGUMENT"},
      {"remove a missing type", "POST", "/v1/compute/instance-types/x9.huge/actions/remove", Json(),
       404, "NOT_FOUND"},
      {"remove a type in use", "POST", "/v1/compute/instance-types/m1.small/actions/remove", Json(),
       409, "INSTANCE_TYPE_IN_USE"},
      {"default validity above the max",
       "PUT",
       "/v1/projects/p-1/ssh-ca/config",
       {{"userCertDefaultValiditySeconds", 7200}, {"userCertMaxValiditySeconds", 3600}},
       400,
       "INVALID_ARGUMENT"},
      {"zero max validity",
       "PUT",
       "/v1/projects/p-1/ssh-ca/config",
       {{"hostCertMaxValiditySeconds", 0}},
       400,
       "INVALID_ARGUMENT"},
      {"image of no project", "GET", "/v1/projects/p-1/compute/images/img-none", Json(), 404,
       "NOT_FOUND"},
      {"images with a bad owner", "GET", "/v1/projects/p-1/compute/images?owner=everyone", Json(),
       400, "INVALID_ARGUMENT"},
      {"images with a bad token", "GET", "/v1/projects/p-1/compute/images?page_token=x", Json(),
       400, "INVALID_ARGUMENT"},
      {"missing volume", "GET", "/v1/projects/p-1/compute/volumes/vol-none", Json(), 404,
       "NOT_FOUND"},
  };
  for (const auto& c : cases) {
    // Turns a null body into nullopt; otherwise the literal text null would go out as the body.
    auto r = Call(c.method, c.path, c.body.is_null() ? std::nullopt : std::optional<Json>(c.body));
    // An ASSERT, because the lines below dereference r.
    ASSERT_TRUE(r) << c.name << ": " << r.error().Text();
    EXPECT_EQ(r->status_code, c.status) << c.name << ": " << r->body;
    EXPECT_EQ(r->header.Get("Content-Type"), "application/problem+json") << c.name;
    EXPECT_EQ(Json::parse(r->body, nullptr, false).value("code", ""), c.code) << c.name;
  }
  // The two are the instance named taken and the protected one from the set-up. A refused create
  // that still stored something would raise the count.
  EXPECT_EQ(fake_.List(kInstances).size(), 2u) << "refused creates create nothing";
}

// Checks the answer to a create member by member, then the volume and interface made with it, then
// the walk through the states. A second launch covers the variant with no network, its own volume
// size and a stopped target.
TEST_F(ComputeFake, CreatedInstanceIsCompleteAndWalksToRunningOverReads) {
  const Json i = Launch({{"securityGroupIds", {"sg-1", "sg-2"}},
                         {"metadataOptions", {{"httpTokens", "optional"}}},
                         {"tags", {{"team", "web"}}}});
  EXPECT_EQ(i["state"], "creating");
  EXPECT_TRUE(i["id"].get<std::string>().starts_with("i-"));
  EXPECT_EQ(i["projectId"], "p-1");
  EXPECT_EQ(i["vcpus"], 1);
  // 2LL << 30 is 2147483648 bytes, or 2 GiB. The LL matters, as the value does not fit a 32-bit
  // int.
  EXPECT_EQ(i["memoryBytes"], 2LL << 30);
  EXPECT_FALSE(i["availabilityZone"].get<std::string>().empty());
  EXPECT_EQ(i["agentEnabled"], true);
  EXPECT_EQ(i["agentActivation"], "install-command");
  EXPECT_EQ(i["stopProtection"], false);
  EXPECT_EQ(i["tags"], (Json{{"team", "web"}}));
  // Only httpTokens was sent; the other three members are defaults filled in by the server.
  EXPECT_EQ(i["metadataOptions"], (Json{{"httpEndpoint", "enabled"},
                                        {"httpPutResponseHopLimit", 1},
                                        {"httpTokens", "optional"},
                                        {"instanceMetadataTags", "disabled"}}));
  // The same address appears under two member names, which must agree.
  EXPECT_EQ(i["privateIp"], i["primaryPrivateIP"]);

  const Json volume =
      Want(200, "GET", "/v1/projects/p-1/compute/volumes/" + i["rootVolumeId"].get<std::string>());
  // With no rootVolumeSizeBytes in the request, the root volume takes the size of the image.
  EXPECT_EQ(
      volume["sizeBytes"],
      Want(200, "GET", "/v1/projects/p-1/compute/images/" + std::string(kImage))["sizeBytes"]);
  const Json nic =
      Want(200, "GET",
           "/v1/projects/p-1/network/network-interfaces/" + i["primaryNicId"].get<std::string>());
  // The groups given at launch end up on the primary interface, in the order sent, since JSON
  // arrays compare by position.
  EXPECT_EQ(nic["securityGroupIds"], (Json{"sg-1", "sg-2"}));
  EXPECT_EQ(nic["primaryIP"], i["privateIp"]);

  const std::string path = std::string(kInstances) + "/" + i["id"].get<std::string>();
  // The first GET still answers creating, as the create did: a read reports the state before the
  // next one sees a new one. Once running, further reads change nothing.
  EXPECT_EQ(StatesOn(path, 4), (States{"creating", "starting", "running", "running"}));
  EXPECT_EQ(Want(200, "GET", path)["health"], "healthy");

  // With noNetwork there is no primary interface. The size of 50LL << 30, or 53687091200 bytes,
  // overrides the size of the image.
  const Json none = Launch(
      {{"noNetwork", true}, {"rootVolumeSizeBytes", 50LL << 30}, {"desiredState", "stopped"}});
  EXPECT_FALSE(none.contains("primaryNicId"));
  EXPECT_EQ(Want(200, "GET",
                 "/v1/projects/p-1/compute/volumes/" +
                     none["rootVolumeId"].get<std::string>())["sizeBytes"],
            50LL << 30);
  // A desired state of stopped does not shorten the way: the instance still passes through running
  // before it stops, which takes five reads to see.
  EXPECT_EQ(StatesOn(std::string(kInstances) + "/" + none["id"].get<std::string>(), 5),
            (States{"creating", "starting", "running", "stopping", "stopped"}));
}

// Shows that a PATCH stores plain settings at once, while desiredState only starts a transition
// that later reads complete.
TEST_F(ComputeFake, UpdateChangesSettingsAndWalksThePowerState) {
  const std::string path = std::string(kInstances) + "/" + Launch()["id"].get<std::string>();
  // Three reads show creating, starting and running, so the PATCH below meets a running instance.
  StatesOn(path, 3);
  const Json updated = Want(200, "PATCH", path,
                            Json{{"displayName", "Web"},
                                 {"stopProtection", true},
                                 {"tags", {{"b", "2"}}},
                                 {"desiredState", "stopped"}});
  EXPECT_EQ(updated["displayName"], "Web");
  EXPECT_EQ(updated["stopProtection"], true);
  // The launch sent no tags, so the tags of the PATCH are the whole set.
  EXPECT_EQ(updated["tags"], (Json{{"b", "2"}}));
  EXPECT_EQ(updated["state"], "stopping");
  // The answer to the PATCH does not count as a read: stopping appears there and once more on the
  // first GET.
  EXPECT_EQ(StatesOn(path, 2), (States{"stopping", "stopped"}));
  Want(200, "PATCH", path, Json{{"desiredState", "running"}});
  EXPECT_EQ(StatesOn(path, 2), (States{"starting", "running"}));
}

// Follows the order a caller needs: terminate is refused while protected, protection is lifted,
// then terminate is accepted and the instance disappears over reads.
TEST_F(ComputeFake, TerminateGoesAndTakesTheVolumeAndInterfaceAlong) {
  // Kept from before the end, because the volume and interface ids cannot be read once the
  // instance is gone.
  const Json i = Launch({{"terminationProtection", true}});
  const std::string path = std::string(kInstances) + "/" + i["id"].get<std::string>();
  Want(409, "POST", path + "/actions/terminate");
  Want(200, "PATCH", path, Json{{"terminationProtection", false}});
  EXPECT_EQ(Want(202, "POST", path + "/actions/terminate")["state"], "terminating");
  // One GET still finds the instance terminating; from the second on the path answers 404.
  EXPECT_EQ(StatesOn(path, 3), (States{"terminating", "gone", "gone"}));
  Want(404, "GET", "/v1/projects/p-1/compute/volumes/" + i["rootVolumeId"].get<std::string>());
  Want(404, "GET",
       "/v1/projects/p-1/network/network-interfaces/" + i["primaryNicId"].get<std::string>());
  // Terminating an instance that is gone is a 404, not a repeated success.
  Want(404, "POST", path + "/actions/terminate");
}

// Covers the controls that tests use to force launch outcomes and set the pace of transitions, and
// checks that a reset restores the defaults.
TEST_F(ComputeFake, KnobsSteerTheWalks) {
  // Outcomes queue up and each launch takes the next one: the first instance fails, the second
  // gets stuck, and the third finds the queue empty and walks as usual. The launches below must
  // therefore keep this order.
  Want(201, "POST", "/__fake/compute/instance-outcomes",
       Json{{"outcome", "error"}, {"stateReason", "no capacity"}});
  Want(201, "POST", "/__fake/compute/instance-outcomes", Json{{"outcome", "stuck"}});
  const std::string failed = std::string(kInstances) + "/" + Launch()["id"].get<std::string>();
  const std::string stuck = std::string(kInstances) + "/" + Launch()["id"].get<std::string>();
  const std::string usual = std::string(kInstances) + "/" + Launch()["id"].get<std::string>();
  EXPECT_EQ(StatesOn(failed, 2), (States{"creating", "error"}));
  EXPECT_EQ(Want(200, "GET", failed)["stateReason"], "no capacity");
  // Six equal entries: a stuck instance stays in creating however often it is read.
  EXPECT_EQ(StatesOn(stuck, 6), States(6, "creating"));

  // Takes effect on instances that already exist: usual was launched before this change, yet walks
  // at the new pace below.
  EXPECT_EQ(Want(200, "PUT", "/__fake/compute/settings",
                 Json{{"readsPerTransition", 3}})["readsPerTransition"],
            3);
  // With three reads to a transition, creating shows on reads 1 to 3, starting on reads 4 to 6,
  // and running on read 7.
  EXPECT_EQ(StatesOn(usual, 7), (States{"creating", "creating", "creating", "starting", "starting",
                                        "starting", "running"}));
  // Zero means no waiting: the very first GET of a new instance already answers running.
  Want(200, "PUT", "/__fake/compute/settings", Json{{"readsPerTransition", 0}});
  EXPECT_EQ(StatesOn(std::string(kInstances) + "/" + Launch()["id"].get<std::string>(), 1),
            States{"running"});
  // Neither a negative count nor an unknown outcome is accepted.
  Want(400, "PUT", "/__fake/compute/settings", Json{{"readsPerTransition", -1}});
  Want(400, "POST", "/__fake/compute/instance-outcomes", Json{{"outcome", "lost"}});

  // The settings go back to one read for each transition. The standard image and instance type
  // must still be there afterwards, as Launch depends on both.
  Want(204, "POST", "/__fake/reset");
  EXPECT_EQ(Want(200, "GET", "/__fake/compute/settings")["readsPerTransition"], 1);
  Want(200, "GET", "/v1/projects/p-1/compute/images/" + std::string(kImage));
  Want(200, "GET", "/v1/compute/instance-types/m1.small");
}

TEST_F(ComputeFake, FaultsAndIdempotencyKeysApplyToComputeRoutes) {
  // The fault covers a single POST under the instances path, so the next create goes through.
  fake_.FailNext(1, 503, "1", kInstances, "POST");
  // The faulted request must not create anything. The next create uses the same name a, and would
  // be refused with 409 if it had.
  Want(503, "POST", kInstances,
       Json{{"name", "a"}, {"imageId", kImage}, {"instanceType", "m1.small"}});

  base::http::Header header;
  header.Set("Idempotency-Key", "key-1");
  const Json body = {{"name", "a"}, {"imageId", kImage}, {"instanceType", "m1.small"}};
  auto first = Call("POST", kInstances, body, header);
  // Same key, path and body as before, so the stored answer comes back, marked by the
  // Idempotent-Replayed header, and no second instance is made.
  auto again = Call("POST", kInstances, body, header);
  ASSERT_TRUE(first && again);
  EXPECT_EQ(again->status_code, 202) << again->body;
  EXPECT_EQ(again->header.Get("Idempotent-Replayed"), "true");
  EXPECT_EQ(Json::parse(again->body)["id"], Json::parse(first->body)["id"]);
  EXPECT_EQ(fake_.List(kInstances).size(), 1u);
  // A key is tied to the request it was first used for. Using key-1 for a key pair is refused with
  // 422 and not answered from the stored record.
  auto elsewhere = Call("POST", "/v1/projects/p-1/compute/key-pairs",
                        Json{{"name", "k"}, {"publicKey", kKey}}, header);
  ASSERT_TRUE(elsewhere);
  EXPECT_EQ(elsewhere->status_code, 422);
}

// Shows that a replay gives back an old answer without applying the change again, and that
// clearing the records makes the same key run anew.
TEST_F(ComputeFake, PatchesReplayByKeyUntilTheRecordsAreCleared) {
  const std::string path = std::string(kInstances) + "/" + Launch()["id"].get<std::string>();
  base::http::Header key_b;
  key_b.Set("Idempotency-Key", "update-to-b");
  EXPECT_EQ(Json::parse(Call("PATCH", path, Json{{"description", "B"}}, key_b)->body)["description"], "B");
  // Sent without a key, so it really runs and moves the description away from B. Without this step
  // a replay could not be told from a second update.
  Want(200, "PATCH", path, Json{{"description", "A"}});
  auto stale = Call("PATCH", path, Json{{"description", "B"}}, key_b);
  ASSERT_TRUE(stale);
  EXPECT_EQ(stale->header.Get("Idempotent-Replayed"), "true");
  // The replayed answer said B, but the stored instance still holds A.
  EXPECT_EQ(Want(200, "GET", path)["description"], "A");

  // With the record gone, the same request and key count as new, and the description becomes B.
  fake_.ClearIdempotencyRecords();
  EXPECT_EQ(Json::parse(Call("PATCH", path, Json{{"description", "B"}}, key_b)->body)["description"], "B");
  EXPECT_EQ(Want(200, "GET", path)["description"], "B");
}

// Goes through the actions that change one part of an instance. Some answer with the instance
// itself, while the agent actions wrap it in a record of their own.
TEST_F(ComputeFake, AgentProfileAndMetadataActionsAnswerTheirRecords) {
  const std::string path =
      std::string(kInstances) + "/" + Launch({{"agentEnabled", false}})["id"].get<std::string>();
  // Brings the instance to running before its health is checked; with the agent off, the health is
  // agent_disabled where it would otherwise be healthy.
  StatesOn(path, 3);
  EXPECT_EQ(Want(200, "GET", path)["health"], "agent_disabled");
  const Json enabled = Want(200, "POST", path + "/actions/enable-agent", Json::object());
  EXPECT_EQ(enabled["activation"], "install-command");
  EXPECT_EQ(enabled["alreadyEnabled"], false);
  EXPECT_FALSE(enabled.value("installCommand", "").empty());
  EXPECT_EQ(enabled["instance"]["agentEnabled"], true);
  EXPECT_EQ(enabled["instance"]["agentEnrollmentPending"], true);
  // Enabling twice is no error; the second answer just reports that the agent was already enabled.
  EXPECT_EQ(Want(200, "POST", path + "/actions/enable-agent", Json::object())["alreadyEnabled"],
            true);

  const Json disabled = Want(200, "POST", path + "/actions/disable-agent");
  EXPECT_EQ(disabled["uninstall"]["status"], "requested");
  EXPECT_FALSE(disabled["uninstall"]["message"].get<std::string>().empty());
  EXPECT_EQ(disabled["instance"]["agentEnabled"], false);

  EXPECT_EQ(Want(200, "POST", path + "/actions/replace-instance-profile",
                 Json{{"iamInstanceProfileId", "ip-1"}})["iamInstanceProfileId"],
            "ip-1");
  // A body without a profile id takes the profile away, and the member is then absent instead of
  // null or empty.
  EXPECT_FALSE(Want(200, "POST", path + "/actions/replace-instance-profile", Json::object())
                   .contains("iamInstanceProfileId"));
  // Only instanceMetadataTags is sent, so the change is merged into the stored options: httpTokens
  // keeps its default of required.
  const Json options =
      Want(200, "POST", path + "/actions/modify-metadata-options",
           Json{{"metadataOptions", {{"instanceMetadataTags", "enabled"}}}})["metadataOptions"];
  EXPECT_EQ(options["instanceMetadataTags"], "enabled");
  EXPECT_EQ(options["httpTokens"], "required");
  Want(400, "POST", path + "/actions/modify-metadata-options",
       Json{{"metadataOptions", {{"httpTokens", "maybe"}}}});
}

// Follows a key pair from creation to deletion, with type and fingerprint worked out by the server
// from the public key.
TEST_F(ComputeFake, KeyPairsCarryTypeAndFingerprint) {
  const std::string keys = "/v1/projects/p-1/compute/key-pairs";
  const Json kp =
      Want(201, "POST", keys, Json{{"name", "me"}, {"publicKey", kKey}, {"tags", {{"a", "b"}}}});
  EXPECT_TRUE(kp["id"].get<std::string>().starts_with("kp-"));
  EXPECT_EQ(kp["keyType"], "ssh-ed25519");
  EXPECT_EQ(kp["fingerprint"], kKeyFingerprint);
  EXPECT_EQ(kp["projectId"], "p-1");
  EXPECT_EQ(kp["publicKey"], kKey);
  // Compares the whole record, so a member that differs between create and read is caught.
  EXPECT_EQ(Want(200, "GET", keys + "/" + kp["id"].get<std::string>()), kp);
  Want(204, "DELETE", keys + "/" + kp["id"].get<std::string>());
  Want(404, "GET", keys + "/" + kp["id"].get<std::string>());
  // Deleting again is a 404, so a caller can tell a missing key pair from one just deleted.
  Want(404, "DELETE", keys + "/" + kp["id"].get<std::string>());
}

TEST_F(ComputeFake, InstanceTypesAreCreatedAndRemovedWhenUnused) {
  const Json t = Want(201, "POST", "/v1/compute/instance-types",
                      Json{{"name", "c2.tiny"},
                           {"architecture", "arm64"},
                           {"hypervisorDriver", "kvm"},
                           {"vcpus", 2},
                           {"memoryBytes", 1LL << 30}});
  EXPECT_EQ(t["state"], "active");
  EXPECT_FALSE(t.value("id", "").empty());
  // Types are addressed by name in the path, although the record also has an id.
  EXPECT_EQ(Want(200, "GET", "/v1/compute/instance-types/c2.tiny"), t);
  const Json i = Launch({{"instanceType", "c2.tiny"}});
  // The instance takes its vcpus from the type: 2 here, against 1 for m1.small.
  EXPECT_EQ(i["vcpus"], 2);
  Want(409, "POST", "/v1/compute/instance-types/c2.tiny/actions/remove");
  const std::string path = std::string(kInstances) + "/" + i["id"].get<std::string>();
  // The instance has not been read yet, so this also shows that terminate is accepted while it is
  // still creating.
  Want(202, "POST", path + "/actions/terminate");
  // The two reads see terminating and then gone, after which nothing uses the type and it can be
  // removed.
  StatesOn(path, 2);
  EXPECT_EQ(Want(200, "POST", "/v1/compute/instance-types/c2.tiny/actions/remove")["state"],
            "removed");
  Want(404, "GET", "/v1/compute/instance-types/c2.tiny");
}

// The configuration exists without being created: the first GET answers defaults, a PUT changes
// the members it names, and each of the two projects read has its own CA key.
TEST_F(ComputeFake, SSHCAConfigHasDefaultsAndKeepsSettings) {
  const Json first = Want(200, "GET", "/v1/projects/p-1/ssh-ca/config");
  for (const char* key : {"hostCaGeneration", "hostCertMaxValiditySeconds",
                          "rotationGraceWindowSeconds", "signRatePerMinute", "userCaGeneration",
                          "userCertDefaultValiditySeconds", "userCertMaxValiditySeconds"}) {
    EXPECT_TRUE(first[key].is_number_integer()) << key;
  }
  EXPECT_EQ(first["id"], "p-1");
  EXPECT_TRUE(first["userCaPublicKey"].get<std::string>().starts_with("ssh-ed25519 AAAA"));
  const Json put = Want(200, "PUT", "/v1/projects/p-1/ssh-ca/config",
                        Json{{"userCertMaxValiditySeconds", 7200}});
  EXPECT_EQ(put["userCertMaxValiditySeconds"], 7200);
  // The PUT named only one member, so the host CA key must come through unchanged.
  EXPECT_EQ(put["hostCaPublicKey"], first["hostCaPublicKey"]);
  EXPECT_EQ(Want(200, "GET", "/v1/projects/p-1/ssh-ca/config"), put);
  EXPECT_NE(Want(200, "GET", "/v1/projects/p-2/ssh-ca/config")["userCaPublicKey"],
            first["userCaPublicKey"]);
}

// Adds images that differ in state, owner, tag and distribution, then checks which of them each
// filter lets through, and finally that pages put together give the full list.
TEST_F(ComputeFake, ImageListsFilterAndPage) {
  // Shared by img-a and img-b, so the creation time cannot decide their order; the lists below
  // expect img-a first.
  const std::string t = "2030-01-01T00:00:00Z";
  for (const Json& image :
       {Json{{"id", "img-old"}, {"name", "app"}, {"state", "deprecated"}},
        Json{{"id", "img-a"}, {"name", "app"}, {"createdAt", t}, {"tags", {{"role", "web"}}}},
        Json{{"id", "img-b"}, {"name", "app"}, {"createdAt", t}, {"state", "error"}},
        Json{{"id", "img-mine"}, {"projectId", "p-1"}, {"osDistribution", "alpine"}},
        Json{{"id", "img-theirs"}, {"projectId", "p-2"}},
        Json{{"id", "img-shared"}, {"projectId", "p-2"}, {"sharedWith", {"p-1"}}}}) {
    Want(201, "POST", "/__fake/compute/images", image);
  }
  auto ids = [this](const std::string& query) {
    std::vector<std::string> out;
    const Json page = Want(200, "GET", "/v1/projects/p-1/compute/images" + query);
    for (const auto& i : page["items"]) out.push_back(i["id"]);
    return out;
  };
  using Ids = std::vector<std::string>;
  // Leaves out img-old, because deprecated images are listed only on request. An image in state
  // error is still listed.
  EXPECT_EQ(ids("?name=app"), (Ids{"img-a", "img-b"}));
  EXPECT_EQ(ids("?name=app&include-deprecated=true"), (Ids{"img-old", "img-a", "img-b"}));
  // %3D is an escaped equals sign, so the filter is the tag role with the value web.
  EXPECT_EQ(ids("?tag=role%3Dweb"), Ids{"img-a"});
  EXPECT_EQ(ids("?owner=self"), Ids{"img-mine"});
  EXPECT_EQ(ids("?owner=shared"), Ids{"img-shared"});
  EXPECT_EQ(ids("?distribution=alpine"), Ids{"img-mine"});
  EXPECT_EQ(ids("?distribution=ubuntu&owner=system").size(), 3u);
  // An image of another project that is not shared answers 404, just as an id that does not exist.
  Want(404, "GET", "/v1/projects/p-1/compute/images/img-theirs");
  // The owner is given as seen from the asking project: p-2 owns this image, but p-1 sees it as
  // shared.
  EXPECT_EQ(Want(200, "GET", "/v1/projects/p-1/compute/images/img-shared")["owner"], "shared");

  Ids paged;
  std::string token;
  // The bound keeps a token that never runs out from looping forever. Ten pages of two hold at
  // most 20 images, so a longer list would need a higher bound.
  for (int i = 0; i < 10; ++i) {
    // The first request has no page_token; each later one passes the token from the page before.
    const Json page = Want(
        200, "GET",
        "/v1/projects/p-1/compute/images?limit=2" + (token.empty() ? "" : "&page_token=" + token));
    for (const auto& img : page["items"]) paged.push_back(img["id"]);
    token = page.value("nextPageToken", "");
    if (token.empty()) break;
  }
  // Catches images skipped or repeated at a page border as well as a changed order. It needs the
  // list without a limit to fit on one page.
  EXPECT_EQ(paged, ids(""));
}

TEST_F(ComputeFake, VolumesResizeOverReadsAndInterfacesTakeNewGroups) {
  const Json i = Launch({{"securityGroupIds", {"sg-1"}}});
  const std::string volume =
      "/v1/projects/p-1/compute/volumes/" + i["rootVolumeId"].get<std::string>();
  const long long size = Want(200, "GET", volume)["sizeBytes"];
  // Remembered so that the end of the resize can be checked as a return to this state, whatever it
  // is.
  const std::string state = Want(200, "GET", volume)["state"];
  // One byte less is enough to be refused: a volume may not shrink.
  Want(400, "POST", volume + "/actions/resize", Json{{"sizeBytes", size - 1}});
  EXPECT_EQ(Want(202, "POST", volume + "/actions/resize", Json{{"sizeBytes", size * 2}})["state"],
            "resizing");
  // The first read after the resize still shows resizing, and the second shows the volume back in
  // its earlier state with twice the size.
  EXPECT_EQ(Want(200, "GET", volume)["state"], "resizing");
  const Json resized = Want(200, "GET", volume);
  EXPECT_EQ(resized["state"], state);
  EXPECT_EQ(resized["sizeBytes"], size * 2);

  const std::string nic =
      "/v1/projects/p-1/network/network-interfaces/" + i["primaryNicId"].get<std::string>();
  // The new list replaces sg-1 instead of adding to it.
  EXPECT_EQ(
      Want(200, "PATCH", nic, Json{{"securityGroupIds", {"sg-3", "sg-4"}}})["securityGroupIds"],
      (Json{"sg-3", "sg-4"}));
  // An empty list is valid and removes all groups, whereas the single string below is refused
  // because it is not a list.
  EXPECT_EQ(Want(200, "PATCH", nic, Json{{"securityGroupIds", Json::array()}})["securityGroupIds"],
            Json::array());
  Want(400, "PATCH", nic, Json{{"securityGroupIds", "sg-5"}});
}

}  // namespace
}  // namespace fakeapi
