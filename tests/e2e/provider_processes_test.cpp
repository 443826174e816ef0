#include "tests/e2e/provider_processes.h"

#include <unistd.h>

#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/process.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// A shell that starts a grandchild `sleep` (inside a subshell) and a child
// `sleep`: both are found below the shell, by their executable's name, and
// nothing of the caller's own is.
TEST(ProviderProcesses, FindsTheNamedDescendantsAndTheirPeakMemory) {
  auto shell = Process::Start({.argv = {"/bin/sh", "-c", "(sleep 30; true) & sleep 30; wait"}, .dir = "/"});
  ASSERT_TRUE(shell) << shell.error().Text();
  std::vector<pid_t> found;
  for (int i = 0; i < 100 && found.size() < 2; ++i) {
    std::this_thread::sleep_for(20ms);
    found = DescendantsRunning(shell->pid(), "sleep");
  }
  ASSERT_EQ(found.size(), 2u);
  EXPECT_TRUE(DescendantsRunning(shell->pid(), "no-such-binary").empty());
  EXPECT_TRUE(DescendantsRunning(getpid(), "sleep").size() >= 2u) << "the shell's are below the caller too";

  auto kib = PeakResidentKiB(found.front());
  ASSERT_TRUE(kib);
  EXPECT_GT(*kib, 0);
  ProviderMemory memory(shell->pid(), "sleep");
  memory.Sample();
  EXPECT_EQ(memory.processes(), 2);
  EXPECT_GE(memory.peak_kib(), *kib);

  shell->KillGroup();
  ASSERT_TRUE(shell->Wait(10s));
  EXPECT_FALSE(PeakResidentKiB(found.front())) << "a process gone has no peak to read";
}

}  // namespace
}  // namespace e2e
