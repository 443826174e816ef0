// A provider started by hand in debug mode, the way a developer attaches a
// debugger to it: `<binary> -debug` prints the TF_REATTACH_PROVIDERS value on
// its standard output and serves every CLI command given that value until it
// is interrupted.
#ifndef VELMORA_TESTS_E2E_DEBUG_PROVIDER_H_
#define VELMORA_TESTS_E2E_DEBUG_PROVIDER_H_

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/error.h"
#include "tests/e2e/process.h"
#include "tests/e2e/workspace.h"

namespace e2e {

// Stopped with SIGINT; killed when destroyed while still running.
class DebugProvider {
 public:
  // Starts it with the environment `env` ("NAME=value" entries) and waits up
  // to `timeout` for the reattach instructions on its standard output.
  static base::Result<DebugProvider> Start(const Program& binary, std::vector<std::string> env,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(30));
  static base::Result<DebugProvider> Start(const std::filesystem::path& binary, std::vector<std::string> env,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    return Start(Program{.program = binary}, std::move(env), timeout);
  }

  // The JSON to set TF_REATTACH_PROVIDERS to, as printed and parsed.
  const std::string& ReattachText() const { return reattach_text_; }
  const nlohmann::json& Reattach() const { return reattach_; }
  Env ReattachEnv() const { return {{"TF_REATTACH_PROVIDERS", reattach_text_}}; }

  Process& process() { return process_; }

  // Sends SIGINT and waits up to `timeout` for the process to end.
  base::Result<ExitStatus> Stop(std::chrono::milliseconds timeout = std::chrono::seconds(5));

 private:
  DebugProvider(Process process, std::string text, nlohmann::json json)
      : process_(std::move(process)), reattach_text_(std::move(text)), reattach_(std::move(json)) {}
  Process process_;
  std::string reattach_text_;
  nlohmann::json reattach_;
};

// The value assigned to TF_REATTACH_PROVIDERS in a debug-mode provider's
// instructions, with the shell quoting removed (the PowerShell line's, when
// the instructions are Windows ones); an error when `output` has no
// complete assignment.
base::Result<std::string> ParseReattachAssignment(std::string_view output);

}  // namespace e2e

#endif  // VELMORA_TESTS_E2E_DEBUG_PROVIDER_H_
