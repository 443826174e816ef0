/*
 * Drives real /bin/sh scripts through Process and checks what comes back: output, exit status,
 * environment, process-group kill, single signals and a failed start. Most cases go through
 * StartShell, then Wait before they compare results, since the output is whole only once it has
 * closed.
 */
#include "tests/e2e/process.h"

#include <signal.h>

#include <gtest/gtest.h>

namespace e2e {
namespace {

using namespace std::chrono_literals;

Process StartShell(const std::string& script, std::vector<std::string> env = {}) {
  auto p = Process::Start({.argv = {"/bin/sh", "-c", script}, .env = std::move(env), .dir = "/"});
  EXPECT_TRUE(p) << p.error().Text();
  return std::move(*p);
}

TEST(Process, CapturesOutputAndExitStatus) {
  Process p = StartShell("echo out; echo err >&2; exit 3");
  auto status = p.Wait(10s);
  ASSERT_TRUE(status) << status.error().Text();
  EXPECT_EQ(status->code, 3);
  EXPECT_EQ(status->signal, 0);
  EXPECT_EQ(p.Stdout(), "out\n");
  EXPECT_EQ(p.Stderr(), "err\n");
}

TEST(Process, GetsExactlyTheGivenEnvironmentAndDirectory) {
  // An unset variable expands to nothing, so a HOME leaking in from the caller would show between
  // the second brackets.
  Process p = StartShell("echo \"[$ONLY] [$HOME]\"; pwd", {"ONLY=this"});
  ASSERT_TRUE(p.Wait(10s));
  EXPECT_EQ(p.Stdout(), "[this] []\n/\n");
}

TEST(Process, KillGroupEndsTheChildAndWhatItStarted) {
  // The background sleep holds the output open: only killing the whole group
  // lets the output close at once.
  Process p = StartShell("sleep 60 & sleep 60");
  auto early = p.Wait(100ms);
  ASSERT_FALSE(early);
  EXPECT_EQ(early.error().Kind(), base::ErrorKind::kDeadlineExceeded);
  const auto start = std::chrono::steady_clock::now();
  p.KillGroup();
  auto status = p.Wait(10s);
  ASSERT_TRUE(status) << status.error().Text();
  EXPECT_EQ(status->signal, SIGKILL);
  // Far below both the 60 s sleeps and Wait's own 10 s limit, so neither of those can have ended
  // the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
}

TEST(Process, WaitsForOutputThenTakesASignal) {
  // exec puts sleep in the shell's place under the same pid; Signal reaches the child alone, and a
  // separate sleep would survive it and hold the output open.
  Process p = StartShell("echo ready; exec sleep 60");
  auto out = p.WaitForStdout([](std::string_view s) { return s.find("ready\n") != std::string_view::npos; }, 10s);
  ASSERT_TRUE(out) << out.error().Text();
  ASSERT_TRUE(p.Signal(SIGTERM));
  auto status = p.Wait(10s);
  ASSERT_TRUE(status) << status.error().Text();
  EXPECT_EQ(status->signal, SIGTERM);
  EXPECT_FALSE(p.Signal(SIGTERM)) << "a reaped process takes no more signals";
}

TEST(Process, ReportsAProgramThatCannotStart) {
  auto p = Process::Start({.argv = {"/nonexistent/program"}});
  ASSERT_FALSE(p);
  EXPECT_NE(p.error().Text().find("/nonexistent/program"), std::string::npos) << p.error().Text();
}

}  // namespace
}  // namespace e2e
