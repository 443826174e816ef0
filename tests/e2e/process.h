// A child process with captured output, for tests that drive command-line
// programs.
//
// Process::Start runs `argv[0]` (an absolute or relative path, not looked up
// in PATH) with exactly the environment given, in the given directory, with
// standard input from /dev/null and standard output and error captured by a
// reader thread (so the child never blocks on a full pipe). The child leads a
// process group of its own, so that KillGroup also ends whatever it started.
//
// A Process is move-only. Destroying one that still runs kills its group and
// reaps it. The accessors may be called from any thread while the child runs.
#ifndef VELMORA_TESTS_E2E_PROCESS_H_
#define VELMORA_TESTS_E2E_PROCESS_H_

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace e2e {

struct ProcessOptions {
  std::vector<std::string> argv;
  std::vector<std::string> env;  // "NAME=value" entries: the child's whole environment
  std::filesystem::path dir;     // working directory; empty: the caller's
};

// How a child ended: an exit status, or the signal that killed it.
struct ExitStatus {
  int code = -1;   // exit status, or -1 when killed by a signal
  int signal = 0;  // the killing signal, or 0

  std::string Describe() const;
};

class Process {
 public:
  static base::Result<Process> Start(const ProcessOptions& options);

  Process(Process&&) noexcept;
  Process& operator=(Process&&) noexcept;
  ~Process();

  pid_t pid() const;

  // Sends `sig` to the child alone.
  base::Status Signal(int sig);
  // Sends SIGKILL to the child's whole process group.
  void KillGroup();

  // Waits up to `timeout` for the child to end and for its output to close;
  // an error of kind kDeadlineExceeded when it is still running then (it is
  // left running). Once it has ended, returns the same status every time.
  base::Result<ExitStatus> Wait(std::chrono::milliseconds timeout);

  // Waits up to `timeout` until `done` is true for the standard output read
  // so far; returns that output, or an error when the time runs out or the
  // output closes first.
  base::Result<std::string> WaitForStdout(const std::function<bool(std::string_view)>& done,
                                          std::chrono::milliseconds timeout);

  // The output read so far.
  std::string Stdout() const;
  std::string Stderr() const;

 private:
  struct State;
  explicit Process(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace e2e

#endif  // VELMORA_TESTS_E2E_PROCESS_H_
