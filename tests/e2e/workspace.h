// A scratch setup for running the real OpenTofu CLI against providers built
// by this project, with no network.
//
// A Workspace is one fresh temporary directory holding:
//   work/        the root module and the working directory of every command
//   mirror/      a filesystem mirror, unpacked layout, with a copy of each
//                provider package given to Create (packed, as zip
//                archives, for a Windows CLI)
//   home/        HOME of every command (keeps the user's CLI files out)
//   tmp/         TMPDIR of every command, so that plugin sockets left behind
//                can be found (LeftoverPluginSockets)
//   tofurc       the CLI configuration: only the filesystem mirror
//   tofu.log     the CLI's trace log, when VELMORA_E2E_LOG=1
// It is removed when the Workspace is destroyed, unless VELMORA_E2E_KEEP=1.
//
// Commands get the caller's environment without any TF_*, XDG_* or OTEL_*
// variable, plus TF_CLI_CONFIG_FILE, TF_IN_AUTOMATION=1, TF_INPUT=0,
// CHECKPOINT_DISABLE=1 (Terraform's version check would go to the network),
// HOME, TMPDIR, the variables set with SetEnv, and the extra ones of the
// call. OpenTofu and Terraform read the same CLI configuration.
//
// The CLI and the providers run on the target system: this machine's own,
// or 64-bit Windows under Wine when VELMORA_E2E_TARGET=windows. There the
// CLI is VELMORA_WINDOWS_TOFU started through VELMORA_WINE_RUN, each
// provider is the cross build's executable of the same name (under
// VELMORA_WINDOWS_BUILD), the mirror holds windows_amd64 packages, and the
// paths the CLI is given are Windows paths. Wine gives every process the
// prefix's own profile and temporary directories, whatever the environment
// says; home() is then that profile directory, shared by the workspaces of
// one prefix.
//
// The helpers returning testing::AssertionResult print, on failure, the
// command, how it ended, and its whole output. Not thread-safe.
#ifndef VELMORA_TESTS_E2E_WORKSPACE_H_
#define VELMORA_TESTS_E2E_WORKSPACE_H_

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/error.h"
#include "tests/e2e/process.h"

namespace e2e {

using Env = std::map<std::string, std::string>;

inline constexpr std::chrono::milliseconds kCommandTimeout = std::chrono::minutes(3);
// `tofu plan -detailed-exitcode` statuses.
inline constexpr int kPlanNoChanges = 0;
inline constexpr int kPlanHasChanges = 2;

// The OpenTofu binary named by VELMORA_TOFU, or an error saying why there is
// none (with the text of VELMORA_TOFU_UNAVAILABLE when that is set). Tests
// skip themselves with that text.
base::Result<std::filesystem::path> TofuPath();

// Whether the scenarios drive HashiCorp Terraform in place of OpenTofu
// (VELMORA_E2E_CLI=terraform; the ctest entries labelled terraform).
bool TerraformCLI();

// The Terraform binary named by VELMORA_TERRAFORM (scripts/test sets it when
// `terraform` is on PATH), or an error saying why there is none.
base::Result<std::filesystem::path> TerraformPath();

// A program on the target system: `launcher` (empty for a native program;
// scripts/windows/wine-run for a Windows one), then `program`.
struct Program {
  std::vector<std::string> launcher;
  std::filesystem::path program;
  bool windows = false;

  // The command line that runs it with `args`.
  std::vector<std::string> Argv(const std::vector<std::string>& args = {}) const;
  // `path` of this machine as the program names it: itself, or for Windows
  // the path under Wine's Z: drive (which maps this machine's root).
  std::string PathArg(const std::filesystem::path& path) const;
};

// Whether the target is Windows under Wine (VELMORA_E2E_TARGET=windows).
bool WindowsTarget();

// The CLI on the target system: natively TofuPath(), or TerraformPath()
// when TerraformCLI(); on Windows the executable VELMORA_WINDOWS_TOFU run
// through VELMORA_WINE_RUN, or an error saying what is missing.
base::Result<Program> Tofu();

// A program built here as the target runs it: `native` itself, or on Windows
// the cross build's executable at the same place under VELMORA_WINDOWS_BUILD
// (`native` relative to this build's directory, with ".exe").
Program TargetProgram(const std::filesystem::path& native);

// What a plan says of an object planned anew for being tainted, after its
// address: OpenTofu's "is tainted, so it must be replaced", Terraform's
// "is tainted, so must be replaced".
std::string_view TaintedReplaced();

// `text` as an HCL quoted string, template sequences escaped.
std::string HCLQuote(std::string_view text);

// `text` with every run of white space made one blank, so that a match does
// not depend on where the CLI wraps a diagnostic's lines.
std::string Flat(std::string_view text);

// "<os>_<arch>" of the target system as provider packages name it
// ("linux_amd64", "windows_amd64").
std::string PlatformName();

// A provider executable to place in the mirror.
struct ProviderPackage {
  std::string address;  // "<host>/<namespace>/<type>"
  std::string version;  // "0.0.1"
  std::filesystem::path binary;
};

// One finished (or timed out) command.
struct RunResult {
  std::vector<std::string> args;  // the CLI's arguments, without the program
  int exit_code = -1;             // -1 when it did not exit by itself
  std::string exit_text;          // "exit status 2", "timed out after 180 s", ...
  std::string stdout_text;
  std::string stderr_text;
  std::chrono::milliseconds elapsed{0};
  std::string cli = "tofu";  // the program's name

  // The command, how it ended, and its output, for failure messages.
  std::string Describe() const;
};

// Success when `result` exited with `code`; otherwise a failure that
// describes the whole run.
testing::AssertionResult ExitedWith(const RunResult& result, int code);

class Workspace {
 public:
  static base::Result<Workspace> Create(Program tofu, const std::vector<ProviderPackage>& providers);
  static base::Result<Workspace> Create(std::filesystem::path tofu, const std::vector<ProviderPackage>& providers) {
    return Create(Program{.program = std::move(tofu)}, providers);
  }

  Workspace(Workspace&&) noexcept;
  Workspace& operator=(Workspace&&) noexcept;
  ~Workspace();

  const std::filesystem::path& root() const;
  std::filesystem::path dir() const { return root() / "work"; }
  std::filesystem::path tmp() const { return root() / "tmp"; }
  std::filesystem::path home() const;
  std::filesystem::path mirror() const { return root() / "mirror"; }
  std::filesystem::path cli_config() const { return root() / "tofurc"; }

  // The CLI as the workspace runs it.
  const Program& tofu() const { return tofu_; }
  // `path` as the CLI and the providers it starts name it.
  std::string PathArg(const std::filesystem::path& path) const { return tofu_.PathArg(path); }

  // Writes `text` to `name`, relative to dir().
  base::Status WriteFile(std::string_view name, std::string_view text) const;

  // Sets a variable for every later command.
  void SetEnv(std::string name, std::string value);
  // The whole environment of a command, as "NAME=value" entries.
  std::vector<std::string> Environment(const Env& extra = {}) const;

  // Runs `tofu <args>` in dir() and waits up to `timeout`; a command still
  // running then is killed with everything it started.
  RunResult Run(const std::vector<std::string>& args, const Env& extra = {},
                std::chrono::milliseconds timeout = kCommandTimeout) const;
  // Starts `tofu <args>` in dir() without waiting.
  base::Result<Process> Start(const std::vector<std::string>& args, const Env& extra = {}) const;

  // Runs `tofu <args>` and expects exit status `want`.
  testing::AssertionResult Expect(std::vector<std::string> args, int want = 0);
  // The usual commands, non-interactive and without colour; each expects
  // exit status 0 (PlanExitCode: the given -detailed-exitcode status).
  testing::AssertionResult Init();
  testing::AssertionResult Validate();
  testing::AssertionResult PlanExitCode(int want);
  testing::AssertionResult Apply(const std::vector<std::string>& extra_args = {});
  testing::AssertionResult Destroy();

  // The last finished command of Expect and the helpers above, for extra checks on its
  // output.
  const RunResult& last() const { return last_; }

  // `tofu show -json`, parsed.
  base::Result<nlohmann::json> ShowJSON() const;
  // The warnings of `tofu validate -json`, valid configuration or not, each
  // "<summary>: <detail> | <the source it points at>" (blanks made one,
  // trimmed; nothing after "|" when the CLI names no place).
  base::Result<std::vector<std::string>> ValidationWarnings() const;
  // The `values` object of the resource at `address` in the current state.
  base::Result<nlohmann::json> StateResource(std::string_view address) const;

  // Sockets under tmp(), and entries a plugin server leaves there ("plugin*").
  std::vector<std::filesystem::path> LeftoverPluginSockets() const;

 private:
  struct Owned;
  Workspace(std::unique_ptr<Owned> owned, Program tofu);

  std::unique_ptr<Owned> owned_;
  Program tofu_;
  Env env_;
  RunResult last_;
};

}  // namespace e2e

#endif  // VELMORA_TESTS_E2E_WORKSPACE_H_
