// A CLI killed with SIGKILL in the middle of an apply sends its provider no
// Shutdown and no signal: the provider finds its parent gone and ends by
// itself within seconds, rather than go on, re-parented, creating and
// polling the dead apply's objects.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "tests/e2e/provider_processes.h"
#include "tests/e2e/velmora_fixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kProviderBinary = "terraform-provider-velmora";

constexpr const char* kSlowInstance = R"(resource "velmora_instance" "slow" {
  name          = "slow"
  image_id      = "img-ubuntu-24-04-amd64"
  instance_type = "m1.small"
}
)";

// Running and not a zombie (an orphan handed to a subreaper that has not
// reaped it yet has ended all the same).
bool Alive(pid_t pid) {
  std::ifstream stat(fmt::format("/proc/{}/stat", pid));
  std::string text;
  if (!std::getline(stat, text)) return false;
  const auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

class CLIKilledE2E : public VelmoraTest {
 protected:
  std::string Instances() const { return fmt::format("/v1/projects/{}/compute/instances", kProject); }

  std::size_t InstanceCalls() {
    auto requests = fake().Requests(Instances());
    EXPECT_TRUE(requests) << requests.error().Text();
    return requests ? requests->size() : 0;
  }
};

TEST_F(CLIKilledE2E, TheProviderEndsSoonAfterItsCLIIsKilledMidApply) {
  Configure(kSlowInstance);
  ASSERT_TRUE(Init()) << LastOutput();
  // Each step of the instance's walk shows for this many reads: the create
  // waits for as long as the test needs.
  auto slow = fake().Control("PUT", "compute/settings", {{"readsPerTransition", 100000}});
  ASSERT_TRUE(slow && slow->status == 200) << (slow ? slow->body.dump() : slow.error().Text());

  auto apply = ws().Start({"apply", "-input=false", "-no-color", "-auto-approve"});
  ASSERT_TRUE(apply) << apply.error().Text();
  // Into the create's wait: the instance is read.
  const auto deadline = std::chrono::steady_clock::now() + 90s;
  bool waiting = false;
  while (!waiting && std::chrono::steady_clock::now() < deadline) {
    ASSERT_FALSE(apply->Wait(0ms)) << "apply ended before the wait\n" << apply->Stdout() << apply->Stderr();
    auto requests = fake().Requests(Instances());
    waiting = requests && std::any_of(requests->begin(), requests->end(), [](const nlohmann::json& r) {
                return r.value("method", "") == "GET";
              });
    if (!waiting) std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(waiting) << "no instance's wait began\n" << apply->Stdout() << apply->Stderr();
  const std::vector<pid_t> providers = DescendantsRunning(apply->pid(), kProviderBinary);
  ASSERT_FALSE(providers.empty()) << "no provider process under the CLI";

  // The CLI alone: its provider is not signalled.
  ASSERT_TRUE(apply->Signal(SIGKILL));
  auto status = apply->Wait(10s);
  ASSERT_TRUE(status) << "the CLI still runs 10 s after SIGKILL";
  EXPECT_EQ(status->signal, SIGKILL) << status->Describe();

  const auto killed = std::chrono::steady_clock::now();
  std::vector<pid_t> left = providers;
  while (!left.empty() && std::chrono::steady_clock::now() - killed < 10s) {
    std::this_thread::sleep_for(100ms);
    std::erase_if(left, [](pid_t pid) { return !Alive(pid); });
  }
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - killed);
  for (pid_t pid : left) {
    ADD_FAILURE() << "provider " << pid << " still runs 10 s after its CLI was killed";
    kill(pid, SIGKILL);
  }
  if (left.empty()) std::cout << "the providers ended " << took.count() << " ms after their CLI\n";

  // Nothing goes on polling the dead apply's instance.
  const std::size_t calls = InstanceCalls();
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(InstanceCalls(), calls) << "the instance is still read after its providers ended";
}

}  // namespace
}  // namespace e2e
