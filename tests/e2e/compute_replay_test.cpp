// Idempotency keys under the real CLI against the fake platform, which
// keeps every answer by key as a platform does: objects deleted behind
// Terraform's back are created again, repeated changes are each applied,
// and faults, interrupts and a killed provider leave the platform holding
// exactly what the state tracks.
#include <signal.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "base/crypto.h"
#include "base/text.h"
#include "tests/e2e/provider_processes.h"
#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr std::string_view kProviderBinary = "terraform-provider-velmora";

constexpr const char* kPublicKey =
    "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIAgf5ZG2moFFYd+aSP0CYrB9G9DxK1nNaD2sRfKC+NrO ops@example";

// A key pair, an instance type and an instance that uses both.
std::string Objects(std::string_view description = "A", std::string_view extra = "") {
  return fmt::format(R"(resource "velmora_key_pair" "k" {{
  name       = "deploy"
  public_key = "{}"
}}

resource "velmora_instance_type" "t" {{
  name              = "r1.large"
  vcpus             = 2
  memory_bytes      = 4294967296
  architecture      = "amd64"
  hypervisor_driver = "libvirt-kvm"
}}

resource "velmora_instance" "web" {{
  name          = "web"
  image_id      = "img-ubuntu-24-04-amd64"
  instance_type = velmora_instance_type.t.name
  key_pair_name = velmora_key_pair.k.name
  description   = "{}"
{}
}}
)",
                     kPublicKey, description, extra);
}

class ReplayE2E : public VelmoraTest {
 protected:
  std::string KeyPairs() const { return fmt::format("/v1/projects/{}/compute/key-pairs/", kProject); }
  std::string Instances() const { return fmt::format("/v1/projects/{}/compute/instances/", kProject); }
  static constexpr const char* kTypes = "/v1/compute/instance-types/";

  // The ids of the objects the fake holds directly under `prefix`.
  std::set<std::string> Held(const std::string& prefix) {
    std::set<std::string> out;
    auto got = fake().Control("GET", "objects");
    EXPECT_TRUE(got) << (got ? "" : got.error().Text());
    if (!got) return out;
    for (const auto& [path, object] : got->body["objects"].items()) {
      if (!path.starts_with(prefix) || path.find('/', prefix.size()) != std::string::npos) continue;
      if (object.value("state", "") == "removed") continue;
      out.insert(object.value("id", ""));
    }
    return out;
  }

  // The fake holds exactly the key pairs and instances the state tracks,
  // and the instance type the state tracks among the seeded catalog.
  void ExpectPlatformMatchesState() {
    EXPECT_EQ(Held(KeyPairs()), std::set<std::string>{State("velmora_key_pair.k")["id"].get<std::string>()});
    EXPECT_EQ(Held(Instances()), std::set<std::string>{State("velmora_instance.web")["id"].get<std::string>()});
    EXPECT_TRUE(Held(kTypes).contains(State("velmora_instance_type.t")["id"].get<std::string>()));
  }

  // Starts `tofu apply` and returns once the create of an instance is in
  // its wait: the platform has answered it and the instance is being read.
  base::Result<Process> StartApplyIntoTheWait(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"apply", "-input=false", "-no-color", "-auto-approve"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto apply = ws().Start(args);
    if (!apply) return apply;
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (apply->Wait(0ms)) {
        return base::Fail("apply ended before an instance's wait\n" + apply->Stdout() + apply->Stderr());
      }
      auto requests = fake().Requests(Instances());
      if (requests && std::any_of(requests->begin(), requests->end(), [](const nlohmann::json& r) {
            return r.value("method", "") == "GET";
          })) {
        return apply;
      }
      std::this_thread::sleep_for(50ms);
    }
    return base::Fail("no instance's wait began\n" + apply->Stdout() + apply->Stderr());
  }

  // How many reads each step of an instance's walk shows: a large number
  // keeps a create waiting for as long as a test needs.
  void StepReads(int reads) {
    auto set = fake().Control("PUT", "compute/settings", {{"readsPerTransition", reads}});
    ASSERT_TRUE(set && set->status == 200) << (set ? set->body.dump() : set.error().Text());
  }

  std::vector<std::string> Keys(std::string_view method, const std::string& path) {
    std::vector<std::string> out;
    auto requests = fake().Requests(path);
    EXPECT_TRUE(requests);
    for (const auto& r : requests.value_or(std::vector<nlohmann::json>{})) {
      if (r.value("method", "") != method || r.value("path", "") != path) continue;
      const auto& h = r["headers"];
      out.push_back(h.contains("idempotency-key") ? h["idempotency-key"][0].get<std::string>() : "");
    }
    return out;
  }
};

TEST_F(ReplayE2E, ObjectsDeletedBehindTerraformsBackAreCreatedAgain) {
  Configure(Objects());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string kp = State("velmora_key_pair.k")["id"];
  const std::string instance = State("velmora_instance.web")["id"];
  const std::string type = State("velmora_instance_type.t")["id"];

  ASSERT_TRUE(fake().RemoveObject(Instances() + instance));
  ASSERT_TRUE(fake().RemoveObject(KeyPairs() + kp));
  ASSERT_TRUE(fake().RemoveObject(std::string(kTypes) + "r1.large"));
  ASSERT_TRUE(fake().ClearRequests());
  // The platform still holds the first answers of the three keys.
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_NE(State("velmora_key_pair.k")["id"], kp);
  EXPECT_NE(State("velmora_instance.web")["id"], instance);
  EXPECT_NE(State("velmora_instance_type.t")["id"], type);
  EXPECT_EQ(State("velmora_instance.web")["state"], "running");
  ExpectPlatformMatchesState();
  for (const std::string& path : {KeyPairs().substr(0, KeyPairs().size() - 1), Instances().substr(0, Instances().size() - 1),
                                  std::string("/v1/compute/instance-types")}) {
    SCOPED_TRACE(path);
    const auto keys = Keys("POST", path);
    ASSERT_EQ(keys.size(), 2u) << "the replayed answer, then a fresh key";
    EXPECT_NE(keys[0], keys[1]);
  }

  // A replacement whose create repeats a key the platform answered before.
  ws().SetEnv("TF_CLI_ARGS_apply", "-replace=velmora_instance.web");
  ASSERT_TRUE(Apply()) << LastOutput();
  ws().SetEnv("TF_CLI_ARGS_apply", "");
  EXPECT_EQ(State("velmora_instance.web")["state"], "running");
  ExpectPlatformMatchesState();
  ASSERT_TRUE(Destroy()) << LastOutput();
  EXPECT_TRUE(Held(Instances()).empty());
  EXPECT_TRUE(Held(KeyPairs()).empty());
}

TEST_F(ReplayE2E, RepeatedChangesEachReachThePlatform) {
  Configure(Objects("A"));
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  const std::string path = Instances() + State("velmora_instance.web")["id"].get<std::string>();
  std::set<std::string> keys;
  for (const char* description : {"B", "A", "B"}) {
    SCOPED_TRACE(description);
    Configure(Objects(description));
    ASSERT_TRUE(fake().ClearRequests());
    ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
    const auto patches = Keys("PATCH", path);
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_TRUE(keys.insert(patches[0]).second) << "a key answered before";
    auto held = fake().Object(path);
    ASSERT_TRUE(held && *held);
    EXPECT_EQ((**held)["description"], description);
    EXPECT_EQ(State("velmora_instance.web")["description"], description);
  }
}

TEST_F(ReplayE2E, FaultsLeaveThePlatformHoldingWhatTheStateTracks) {
  struct Fault {
    std::string name;
    nlohmann::json body;
  };
  const std::string date = "Wed, 21 Oct 2015 07:28:00 GMT";  // in the past: no wait
  const std::vector<Fault> faults = {
      {"429 with Retry-After seconds", {{"method", "POST"}, {"status", 429}, {"retryAfter", "1"}, {"times", 1}}},
      {"503 with Retry-After date", {{"method", "POST"}, {"status", 503}, {"retryAfter", date}, {"times", 2}}},
      {"500 then success", {{"method", "POST"}, {"status", 500}, {"times", 1}}},
      {"dropped connection during the instance's create",
       {{"action", "drop"}, {"method", "POST"}, {"pathPrefix", Instances()}, {"times", 2}}},
      {"answers lost after the platform made the objects",
       {{"action", "drop-answer"}, {"method", "POST"}, {"times", 2}}},
      {"malformed body on the key pair's create",
       {{"action", "malformed-body"}, {"method", "POST"}, {"pathPrefix", KeyPairs()}, {"times", 1}}},
      {"wrong content type on the instance type's create",
       {{"action", "content-type"}, {"method", "POST"}, {"pathPrefix", kTypes}, {"times", 1}}},
      {"malformed body on the instance's create",
       {{"action", "malformed-body"}, {"method", "POST"}, {"pathPrefix", Instances()}, {"times", 1}}},
  };
  Configure(Objects());
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(fake().AddFault(f.body));
    // Retried statuses are waited out; an answer that cannot be read is
    // asked for again under the same key. Either way one apply converges,
    // without a duplicate and without an orphan.
    ASSERT_TRUE(Apply()) << LastOutput();
    ASSERT_TRUE(Plan(0)) << LastOutput();
    ExpectPlatformMatchesState();
    ASSERT_TRUE(fake().ClearFaults());
    ASSERT_TRUE(Destroy()) << LastOutput();
    EXPECT_TRUE(Held(Instances()).empty());
    EXPECT_TRUE(Held(KeyPairs()).empty());
  }
}

// Values the plan would take and the apply would break on are refused at
// their attribute before anything is sent.
TEST_F(ReplayE2E, ValuesThatWouldBreakTheApplyAreRefusedBeforeAnythingIsSent) {
  const std::string private_key =
      "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQ\n-----END OPENSSH PRIVATE KEY-----\n";
  struct Case {
    std::string name;
    std::string hcl;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"root volume of no size", Objects("A", "  root_volume_size_bytes = 0"), "root_volume_size_bytes"},
      {"negative root volume", Objects("A", "  root_volume_size_bytes = -5"), "at least 1"},
      {"fractional vcpus", R"(resource "velmora_instance_type" "t" {
  name              = "r1.large"
  vcpus             = 1.5
  memory_bytes      = 4294967296
  architecture      = "amd64"
  hypervisor_driver = "libvirt-kvm"
})",
       "must be a whole number"},
      {"private key as the public key",
       fmt::format(R"(resource "velmora_key_pair" "k" {{
  name       = "deploy"
  public_key = {}
}})",
                   nlohmann::json(private_key).dump()),
       "Private key given as a public key"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Configure(tc.hcl);
    ASSERT_TRUE(fake().ClearRequests());
    EXPECT_FALSE(Plan(0));
    EXPECT_THAT(LastOutput(), HasSubstr(tc.says));
    EXPECT_THAT(LastOutput(), Not(HasSubstr("always an error in the provider")));
    // The CLI quotes the configuration's line itself; the provider's own
    // text never repeats the key.
    const std::string out = LastOutput();
    const std::size_t detail = out.find("This attribute takes");
    if (detail != std::string::npos) {
      EXPECT_THAT(out.substr(detail), Not(HasSubstr("b3BlbnNzaC1rZXktdjE")));
    }
    auto requests = fake().Requests();
    ASSERT_TRUE(requests);
    for (const auto& r : *requests) EXPECT_NE(r.value("method", ""), "POST") << RequestLine(r);
  }
}

// A bounded soak: 100 objects at -parallelism=10 while the platform fails
// a share of the calls with 503s, dropped connections and lost answers.
// Afterwards the state and the platform agree, a plan finds nothing to do,
// and destroy leaves the platform empty.
TEST_F(ReplayE2E, ABoundedSoakUnderFaultsConverges) {
  Configure(fmt::format(R"(resource "velmora_key_pair" "k" {{
  count      = 80
  name       = "k-${{count.index}}"
  public_key = "{}"
}}

resource "velmora_instance" "i" {{
  count         = 20
  name          = "i-${{count.index}}"
  image_id      = "img-ubuntu-24-04-amd64"
  instance_type = "m1.small"
}}
)",
                        kPublicKey));
  ASSERT_TRUE(Init());
  const std::vector<nlohmann::json> faults = {
      {{"method", "POST"}, {"status", 503}, {"retryAfter", "0"}, {"times", 15}},
      {{"action", "drop"}, {"method", "POST"}, {"times", 6}},
      {{"action", "drop-answer"}, {"method", "POST"}, {"times", 6}},
      {{"method", "GET"}, {"status", 503}, {"times", 15}},
  };
  for (const auto& f : faults) ASSERT_TRUE(fake().AddFault(f));
  // The first apply is watched: the peak memory of every provider process
  // it starts is sampled while the process runs.
  auto apply = ws().Start({"apply", "-input=false", "-no-color", "-auto-approve", "-parallelism=10"});
  ASSERT_TRUE(apply) << apply.error().Text();
  ProviderMemory memory(apply->pid(), std::string(kProviderBinary));
  const auto deadline = std::chrono::steady_clock::now() + kCommandTimeout;
  auto ended = apply->Wait(0ms);
  for (; !ended && std::chrono::steady_clock::now() < deadline; ended = apply->Wait(50ms)) memory.Sample();
  ASSERT_TRUE(ended) << "the soak's apply still runs\n" << apply->Stdout() << apply->Stderr();
  std::cout << "soak apply of 100 objects: " << memory.Describe() << "\n";
  RecordProperty("provider_peak_resident_kib", std::to_string(memory.peak_kib()));
  EXPECT_GT(memory.processes(), 0) << "no provider process was seen";
  // A call can meet more failures in a row than it has attempts; the next
  // apply then converges on what the first left.
  if (ended->code != 0) {
    ASSERT_TRUE(ws().Apply({"-parallelism=10"})) << LastOutput();
  }
  auto left = fake().Control("GET", "faults");
  ASSERT_TRUE(left);
  EXPECT_TRUE(left->body["faults"].empty()) << "every fault met a call: " << left->body.dump();
  ASSERT_TRUE(fake().ClearFaults());
  ASSERT_TRUE(Plan(0)) << LastOutput();
  std::set<std::string> tracked_keys, tracked_instances;
  for (int i = 0; i < 80; ++i) tracked_keys.insert(State(fmt::format("velmora_key_pair.k[{}]", i))["id"]);
  for (int i = 0; i < 20; ++i) tracked_instances.insert(State(fmt::format("velmora_instance.i[{}]", i))["id"]);
  EXPECT_EQ(Held(KeyPairs()), tracked_keys);
  EXPECT_EQ(Held(Instances()), tracked_instances);
  ASSERT_TRUE(ws().Destroy()) << LastOutput();
  EXPECT_TRUE(Held(KeyPairs()).empty());
  EXPECT_TRUE(Held(Instances()).empty());
}

constexpr const char* kSlowInstance = R"(resource "velmora_instance" "slow" {
  name          = "slow"
  image_id      = "img-ubuntu-24-04-amd64"
  instance_type = "m1.small"
}
)";

// An interrupt (SIGINT to the CLI, which stops the provider) during an
// instance's wait ends the wait at once; the instance the platform made
// stays in the state, so the next apply replaces it instead of leaving it
// running untracked beside a second one.
TEST_F(ReplayE2E, AnInterruptDuringACreatesWaitEndsItAndKeepsTheInstanceTracked) {
  Configure(kSlowInstance);
  ASSERT_TRUE(Init());
  StepReads(100000);
  auto apply = StartApplyIntoTheWait();
  ASSERT_TRUE(apply) << apply.error().Text();

  const auto interrupted = std::chrono::steady_clock::now();
  ASSERT_TRUE(apply->Signal(SIGINT));
  auto status = apply->Wait(30s);
  const auto took = std::chrono::steady_clock::now() - interrupted;
  ASSERT_TRUE(status) << "apply still running 30 s after the interrupt\n" << apply->Stdout() << apply->Stderr();
  const std::string output = Flat(apply->Stdout() + apply->Stderr());
  EXPECT_LT(took, 10s) << output;
  EXPECT_EQ(status->signal, 0) << status->Describe();
  EXPECT_NE(status->code, 0) << output;
  EXPECT_THAT(output, HasSubstr("Error: Create instance")) << "the wait ended with the cancellation";
  EXPECT_THAT(ws().LeftoverPluginSockets(), IsEmpty());
  std::cout << "interrupted apply ended "
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms after SIGINT\n";

  const std::set<std::string> made = Held(Instances());
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(State("velmora_instance.slow")["id"], *made.begin()) << "the instance made is tracked";
  ASSERT_TRUE(Plan(kPlanHasChanges)) << LastOutput();
  EXPECT_THAT(LastOutput(), HasSubstr("velmora_instance.slow is tainted, so it must be replaced"));

  StepReads(1);
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_instance.slow")["state"], "running");
  EXPECT_EQ(Held(Instances()), std::set<std::string>{State("velmora_instance.slow")["id"].get<std::string>()});
  ASSERT_TRUE(Destroy()) << LastOutput();
  EXPECT_TRUE(Held(Instances()).empty());
}

// The provider process killed during an apply, in an instance's wait: the
// CLI saves no instance, but the next apply's create carries the same key,
// the platform answers it with the instance it made, and that one is
// tracked; no second instance, none left over.
TEST_F(ReplayE2E, AProviderKilledDuringAnApplyLeavesNoDuplicateAndNoOrphan) {
  Configure(kSlowInstance);
  ASSERT_TRUE(Init());
  StepReads(100000);
  auto apply = StartApplyIntoTheWait();
  ASSERT_TRUE(apply) << apply.error().Text();
  const std::vector<pid_t> providers = DescendantsRunning(apply->pid(), kProviderBinary);
  ASSERT_FALSE(providers.empty()) << "no provider process under the CLI";
  for (pid_t pid : providers) ASSERT_EQ(kill(pid, SIGKILL), 0) << pid;
  auto status = apply->Wait(30s);
  ASSERT_TRUE(status) << "apply still running 30 s after its provider was killed\n" << apply->Stdout();
  EXPECT_NE(status->code, 0) << apply->Stdout() << apply->Stderr();
  const std::set<std::string> made = Held(Instances());
  ASSERT_EQ(made.size(), 1u) << "the create reached the platform";
  EXPECT_FALSE(ws().StateResource("velmora_instance.slow")) << "the CLI saved the instance after all";

  StepReads(1);
  ASSERT_TRUE(fake().ClearRequests());
  ASSERT_TRUE(ApplyAndSettle()) << LastOutput();
  EXPECT_EQ(State("velmora_instance.slow")["id"], *made.begin()) << "the first instance is found, not made again";
  EXPECT_EQ(State("velmora_instance.slow")["state"], "running");
  EXPECT_EQ(Held(Instances()), made);
  const auto posts = Keys("POST", Instances().substr(0, Instances().size() - 1));
  ASSERT_EQ(posts.size(), 1u) << "the replayed answer names a live instance: kept";
  ASSERT_TRUE(Destroy()) << LastOutput();
  EXPECT_TRUE(Held(Instances()).empty());
}

// Every form in which the provider could write a value: plain, quoted as
// JSON or Go would, and Base64 at each of the three alignments.
std::vector<std::string> Encodings(const std::string& secret) {
  std::vector<std::string> out = {secret, base::Quote(secret)};
  for (const std::string& lead : {std::string(), std::string("x"), std::string("xx")}) {
    std::string b64 = base::Base64Encode(lead + secret);
    const std::size_t skip = lead.empty() ? 0 : 4;  // the leading group holds the lead
    while (!b64.empty() && b64.back() == '=') b64.pop_back();
    if (b64.size() > skip + 4) out.push_back(b64.substr(skip, b64.size() - skip - 4));
  }
  return out;
}

TEST_F(ReplayE2E, NoSecretInTheLogsAtTrace) {
  const std::string user_data = "#cloud-config\npassword: hunter2-Velmora-7f3a\n";
  Configure(Objects("A", fmt::format("  user_data = {}", nlohmann::json(user_data).dump())));
  ws().SetEnv("TF_LOG", "trace");
  ASSERT_TRUE(Apply()) << LastOutput();
  std::string logs = ws().last().stdout_text + ws().last().stderr_text;
  ASSERT_TRUE(Plan(0)) << LastOutput();
  logs += ws().last().stdout_text + ws().last().stderr_text;
  ASSERT_TRUE(Destroy()) << LastOutput();
  logs += ws().last().stdout_text + ws().last().stderr_text;
  ASSERT_THAT(logs, HasSubstr("[TRACE]")) << "the run logged at trace";
  for (const std::string& secret : {std::string(kVelmoraToken), std::string("hunter2-Velmora-7f3a"), user_data}) {
    for (const std::string& form : Encodings(secret)) EXPECT_THAT(logs, Not(HasSubstr(form))) << secret;
  }
}

}  // namespace
}  // namespace e2e
