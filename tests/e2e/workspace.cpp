/*
 * Runs a Terraform-compatible CLI inside throwaway directories, either natively or as a Windows
 * executable under Wine. Environment variables choose the target and the CLI, and Tofu turns them
 * into a Program that knows its launcher and how to spell paths. Workspace::Create takes that
 * Program, fills a local provider mirror and writes a CLI configuration pointing at it. The
 * command helpers then go through Run and Start, which build the child's environment afresh for
 * each process. Owned holds the directory tree and removes it when the workspace goes away.
 */
#include "tests/e2e/workspace.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include <fmt/format.h>

#include "tests/e2e/zip_archive.h"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one both come back as "", so callers test only for emptiness.
std::string Getenv(const char* name) {
  const char* v = std::getenv(name);
  return v == nullptr ? "" : v;
}

// substr clamps the length, so a string shorter than the prefix just compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Variables of the caller's environment that would change what the CLI does.
bool Inherited(std::string_view entry) {
  // An entry without '=' makes find return npos, and the whole entry is then taken as the name.
  const std::string_view name = entry.substr(0, entry.find('='));
  for (std::string_view prefix : {"TF_", "XDG_", "OTEL_", "CHECKPOINT_"}) {
    if (StartsWith(name, prefix)) return false;
  }
  return name != "HOME" && name != "TMPDIR";
}

base::Status WriteText(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing before the check flushes the buffer, so a failed late write shows in the stream state
  // just as a failed open does.
  out.close();
  if (!out) return base::Fail(fmt::format("write {}", path.string()), base::ErrorKind::kIo);
  return {};
}

// Every line gets four spaces and a newline, even a last line that had none, so Describe can put
// its next heading straight after the result.
std::string Indent(std::string_view text) {
  if (text.empty()) return "    (empty)\n";
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    out += "    ";
    out += text.substr(start, end - start);
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace

bool WindowsTarget() { return Getenv("VELMORA_E2E_TARGET") == "windows"; }

// The launcher's words come first, then the program, then the arguments. A native Program has an
// empty launcher, so the program itself is argv[0].
std::vector<std::string> Program::Argv(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = launcher;
  argv.push_back(program.string());
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

// Spells a host path the way the program under test reads it. Wine shows the host's root as drive
// Z:, so /tmp/a/../b becomes Z:\tmp\b; a relative path is made absolute first, because a drive
// prefix needs a full path.
std::string Program::PathArg(const fs::path& path) const {
  if (!windows) return path.string();
  std::string out = "Z:" + fs::absolute(path).lexically_normal().string();
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

namespace {

// A Windows executable under wine-run, in the leg's Wine prefix and with its
// wineserver (found through TMPDIR), whatever environment the caller gives it.
Program WineProgram(const fs::path& exe) {
  const std::string tmpdir = Getenv("TMPDIR");
  // env applies these assignments after the child has received its own environment, so they win
  // over the HOME and TMPDIR that a workspace sets. The values are read from the test process when
  // the Program is built.
  return Program{.launcher = {"/usr/bin/env", "WINEPREFIX=" + Getenv("WINEPREFIX"), "HOME=" + Getenv("HOME"),
                              "PATH=" + Getenv("PATH"), "TMPDIR=" + (tmpdir.empty() ? "/tmp" : tmpdir),
                              Getenv("VELMORA_WINE_RUN")},
                 .program = exe,
                 .windows = true};
}

}  // namespace

base::Result<Program> Tofu() {
  // The choice between Terraform and OpenTofu is made only for the native target; the Windows
  // target takes its executable from VELMORA_WINDOWS_TOFU.
  if (!WindowsTarget()) {
    auto path = TerraformCLI() ? TerraformPath() : TofuPath();
    if (!path) return std::unexpected(path.error());
    return Program{.program = *path};
  }
  const std::string tofu = Getenv("VELMORA_WINDOWS_TOFU");
  const std::string wine_run = Getenv("VELMORA_WINE_RUN");
  if (tofu.empty() || wine_run.empty() || Getenv("VELMORA_WINDOWS_BUILD").empty() || Getenv("WINEPREFIX").empty()) {
    return base::Fail(
        "the Windows target needs VELMORA_WINDOWS_TOFU, VELMORA_WINE_RUN, VELMORA_WINDOWS_BUILD and WINEPREFIX "
        "(scripts/test --windows-only sets them once scripts/setup --windows has run)");
  }
  // Read permission is enough here, since the launcher opens the executable and the kernel does
  // not run it directly.
  if (access(tofu.c_str(), R_OK) != 0) return base::Fail(fmt::format("VELMORA_WINDOWS_TOFU={} is missing", tofu));
  return WineProgram(tofu);
}

Program TargetProgram(const fs::path& native) {
  if (!WindowsTarget()) return Program{.program = native};
  // Keeps the program's place below the build directory: tests/foo in the native build maps to
  // tests/foo.exe in the Windows one. Appending with += adds the suffix to the file name, where /
  // would add a path component.
  fs::path exe = fs::path(Getenv("VELMORA_WINDOWS_BUILD")) / native.lexically_relative(VELMORA_E2E_BUILD_DIR);
  exe += ".exe";
  return WineProgram(exe);
}

base::Result<fs::path> TofuPath() {
  const std::string path = Getenv("VELMORA_TOFU");
  const std::string unavailable = Getenv("VELMORA_TOFU_UNAVAILABLE");
  const std::string why = unavailable.empty() ? "" : ": " + unavailable;
  if (path.empty()) return base::Fail("VELMORA_TOFU is not set; the OpenTofu CLI is unavailable" + why);
  if (access(path.c_str(), X_OK) != 0) {
    return base::Fail(fmt::format("VELMORA_TOFU={} is not an executable file{}", path, why));
  }
  return fs::path(path);
}

bool TerraformCLI() { return Getenv("VELMORA_E2E_CLI") == "terraform"; }

base::Result<fs::path> TerraformPath() {
  const std::string path = Getenv("VELMORA_TERRAFORM");
  if (path.empty()) {
    return base::Fail(
        "VELMORA_TERRAFORM is not set: HashiCorp Terraform is not on this machine's PATH, so the scenarios under "
        "Terraform do not run (scripts/test sets it when `command -v terraform` finds one)");
  }
  if (access(path.c_str(), X_OK) != 0) return base::Fail(fmt::format("VELMORA_TERRAFORM={} is not an executable file", path));
  return fs::path(path);
}

std::string_view TaintedReplaced() {
  return TerraformCLI() ? "is tainted, so must be replaced" : "is tainted, so it must be replaced";
}

// Makes an HCL string literal that stands for exactly this text. Backslashes and quotes are
// escaped, and the first character of ${ or %{ is doubled so that HCL does not start a template:
// a${b} becomes "a$${b}". A lone $ or % stays as it is.
std::string HCLQuote(std::string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool opens_template = (c == '$' || c == '%') && i + 1 < text.size() && text[i + 1] == '{';
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (opens_template) {
      out += c;
      out += c;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Folds each run of blanks into one space, so wrapped CLI messages can be compared whatever their
// line breaks. Runs at the ends are folded but not dropped: "\n a\n  b\n" gives " a b ".
std::string Flat(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
    if (space && !blank) out.push_back(' ');
    if (!space) out.push_back(c);
    blank = space;
  }
  return out;
}

// The mirror's paths and archive names contain this string, so it has to match the platform the
// CLI computes for itself. Machine names other than the two mapped here pass through unchanged.
std::string PlatformName() {
  if (WindowsTarget()) return "windows_amd64";
  utsname u{};
  uname(&u);
  const std::string machine = u.machine;
  const std::string arch = machine == "x86_64" ? "amd64" : machine == "aarch64" ? "arm64" : machine;
  return "linux_" + arch;
}

std::string RunResult::Describe() const {
  std::string command = cli;
  for (const auto& a : args) command += " " + a;
  return fmt::format("command: {}\nended: {} after {} ms\nstdout:\n{}stderr:\n{}", command, exit_text,
                     elapsed.count(), Indent(stdout_text), Indent(stderr_text));
}

testing::AssertionResult ExitedWith(const RunResult& result, int code) {
  if (result.exit_code == code) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "expected exit status " << code << "\n" << result.Describe();
}

// Held through a unique_ptr, so moving a Workspace hands over the tree and the removal happens
// once, with the last holder.
struct Workspace::Owned {
  fs::path root;
  // Under Wine this lies in the prefix, outside root, and so outlives the workspace.
  fs::path home;
  ~Owned() {
    if (root.empty()) return;
    if (Getenv("VELMORA_E2E_KEEP") == "1") {
      std::cerr << "e2e: workspace kept at " << root.string() << "\n";
      return;
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

base::Result<Workspace> Workspace::Create(Program tofu, const std::vector<ProviderPackage>& providers) {
  std::error_code ec;
  const fs::path base_dir = fs::temp_directory_path(ec);
  if (ec) return base::Fail("find the temporary directory: " + ec.message(), base::ErrorKind::kIo);
  // mkdtemp overwrites the X characters in place, so it needs a writable string, which afterwards
  // holds the real path.
  std::string dir_template = (base_dir / "velmora-e2e-XXXXXX").string();
  if (mkdtemp(dir_template.data()) == nullptr) {
    return base::Fail(fmt::format("create {}: {}", dir_template, std::strerror(errno)), base::ErrorKind::kIo);
  }
  // From here on an early return destroys owned, which removes the half-built tree.
  auto owned = std::make_unique<Owned>();
  owned->root = dir_template;
  const fs::path& root = owned->root;
  owned->home = root / "home";
  // The home is the user's profile directory in the Wine prefix, so workspaces that use the same
  // prefix share it.
  if (tofu.windows) {
    const passwd* user = getpwuid(getuid());
    if (user == nullptr) return base::Fail("find this user's name for Wine's profile directory");
    owned->home = fs::path(Getenv("WINEPREFIX")) / "drive_c" / "users" / user->pw_name;
  }

  for (const char* sub : {"work", "tmp", "home", "mirror"}) {
    fs::create_directories(root / sub, ec);
    if (ec) return base::Fail(fmt::format("create {}: {}", (root / sub).string(), ec.message()), base::ErrorKind::kIo);
  }

  std::string includes;
  for (const auto& p : providers) {
    // The last part of the address: example.com/acme/foo gives foo. Without a slash, rfind returns
    // npos, adding 1 wraps to 0, and the whole address is used.
    const std::string type = p.address.substr(p.address.rfind('/') + 1);
    if (tofu.windows) {
      // The packed layout: the CLI installs an unpacked package by linking
      // to it, and Wine makes no symbolic links (it only says it did).
      const fs::path dir = root / "mirror" / p.address;
      fs::create_directories(dir, ec);
      if (ec) return base::Fail(fmt::format("create {}: {}", dir.string(), ec.message()), base::ErrorKind::kIo);
      // For type foo at version 1.2.0 the archive is
      // terraform-provider-foo_1.2.0_windows_amd64.zip, directly under the address, and holds
      // terraform-provider-foo_v1.2.0.exe.
      const fs::path zip = dir / fmt::format("terraform-provider-{}_{}_{}.zip", type, p.version, PlatformName());
      auto st = WriteStoredZip(zip, fmt::format("terraform-provider-{}_v{}.exe", type, p.version), p.binary);
      if (!st) return std::unexpected(base::Wrapf(st.error(), "install {} in the mirror", p.binary.string()));
    } else {
      // The unpacked layout has a directory for the version and one for the platform, with the
      // bare executable inside.
      const fs::path dir = root / "mirror" / p.address / p.version / PlatformName();
      const fs::path exe = dir / fmt::format("terraform-provider-{}_v{}", type, p.version);
      fs::create_directories(dir, ec);
      // Each step runs only if the one before succeeded, so ec still holds the first failure when
      // it is checked.
      if (!ec) fs::copy_file(p.binary, exe, fs::copy_options::overwrite_existing, ec);
      if (!ec) fs::permissions(exe, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, ec);
      if (ec) return base::Fail(fmt::format("install {} in the mirror: {}", p.binary.string(), ec.message()));
    }
    includes += (includes.empty() ? "" : ", ") + HCLQuote(p.address);
  }
  // Only the mirror: with no direct method nothing is looked up on a network.
  std::string config = "provider_installation {\n  filesystem_mirror {\n    path    = " +
                       HCLQuote(tofu.PathArg(root / "mirror")) + "\n";
  if (!includes.empty()) config += "    include = [" + includes + "]\n";
  config += "  }\n}\n";
  if (auto st = WriteText(root / "tofurc", config); !st) return std::unexpected(st.error());

  // tofu is moved from here, so the code below reaches the program through ws.
  Workspace ws(std::move(owned), std::move(tofu));
  // Defaults for every command of this workspace; SetEnv can replace them, and a single run can
  // override them through extra.
  ws.env_ = {
      {"TF_CLI_CONFIG_FILE", ws.PathArg(ws.cli_config())},
      {"TF_IN_AUTOMATION", "1"},
      {"TF_INPUT", "0"},
      {"CHECKPOINT_DISABLE", "1"},
      {"HOME", ws.home().string()},
      {"TMPDIR", ws.tmp().string()},
  };
  if (Getenv("VELMORA_E2E_LOG") == "1") {
    ws.env_["TF_LOG"] = "TRACE";
    ws.env_["TF_LOG_PATH"] = ws.PathArg(ws.root() / "tofu.log");
  }
  return ws;
}

// The constructor, moves and destructor are defined here because the unique_ptr needs the complete
// Owned type to delete it. Move assignment also drops the target's previous tree.
Workspace::Workspace(std::unique_ptr<Owned> owned, Program tofu) : owned_(std::move(owned)), tofu_(std::move(tofu)) {}
Workspace::Workspace(Workspace&&) noexcept = default;
Workspace& Workspace::operator=(Workspace&&) noexcept = default;
Workspace::~Workspace() = default;

const fs::path& Workspace::root() const { return owned_->root; }
fs::path Workspace::home() const { return owned_->home; }

base::Status Workspace::WriteFile(std::string_view name, std::string_view text) const {
  return WriteText(dir() / name, text);
}

void Workspace::SetEnv(std::string name, std::string value) { env_[std::move(name)] = std::move(value); }

// Three layers, the strongest last: the caller's filtered variables, env_, then extra. A weaker
// layer skips names that a stronger one sets, so the child does not get two competing entries.
// With TF_INPUT in both env_ and extra, only the one from extra is passed.
std::vector<std::string> Workspace::Environment(const Env& extra) const {
  std::vector<std::string> out;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry = *e;
    const std::string name(entry.substr(0, entry.find('=')));
    if (Inherited(entry) && !env_.contains(name) && !extra.contains(name)) out.emplace_back(entry);
  }
  for (const auto& [k, v] : env_) {
    if (!extra.contains(k)) out.push_back(k + "=" + v);
  }
  for (const auto& [k, v] : extra) out.push_back(k + "=" + v);
  return out;
}

base::Result<Process> Workspace::Start(const std::vector<std::string>& args, const Env& extra) const {
  return Process::Start({.argv = tofu_.Argv(args), .env = Environment(extra), .dir = dir()});
}

// Failures are reported in the result, not as an error: exit_text tells a program that did not
// start from one that timed out, and in both cases exit_code keeps its initial value.
RunResult Workspace::Run(const std::vector<std::string>& args, const Env& extra,
                         std::chrono::milliseconds timeout) const {
  RunResult result{.args = args, .cli = tofu_.program.stem().string()};
  const auto start = std::chrono::steady_clock::now();
  // Captures result by reference, so the fields must be filled in before it is called; it stamps
  // the elapsed time and returns a copy.
  auto finish = [&] {
    result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return result;
  };
  auto process = Start(args, extra);
  if (!process) {
    result.exit_text = "not started: " + process.error().Text();
    return finish();
  }
  auto status = process->Wait(timeout);
  if (!status) {
    process->KillGroup();
    (void)process->Wait(std::chrono::seconds(10));
    // Integer division drops the fraction, so a limit of 1500 ms is reported as 1 s.
    result.exit_text = fmt::format("timed out after {} s and killed", timeout.count() / 1000);
  } else {
    result.exit_code = status->code;
    result.exit_text = status->Describe();
  }
  // Collected after a timeout too, so the failure text shows how far the command got.
  result.stdout_text = process->Stdout();
  result.stderr_text = process->Stderr();
  return finish();
}

// Keeps the result in last_, replacing the previous one. ShowJSON and ValidationWarnings call Run
// directly and leave last_ alone.
testing::AssertionResult Workspace::Expect(std::vector<std::string> args, int want) {
  last_ = Run(args);
  return ExitedWith(last_, want);
}

testing::AssertionResult Workspace::Init() { return Expect({"init", "-input=false", "-no-color"}, 0); }

testing::AssertionResult Workspace::Validate() { return Expect({"validate", "-no-color"}, 0); }

// With -detailed-exitcode a plan that finds changes exits with 2 and an empty plan with 0, so want
// states which one the test expects.
testing::AssertionResult Workspace::PlanExitCode(int want) {
  return Expect({"plan", "-input=false", "-no-color", "-detailed-exitcode"}, want);
}

testing::AssertionResult Workspace::Apply(const std::vector<std::string>& extra_args) {
  // -auto-approve is required because -input=false leaves no prompt to answer.
  std::vector<std::string> args = {"apply", "-input=false", "-no-color", "-auto-approve"};
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  return Expect(std::move(args), 0);
}

testing::AssertionResult Workspace::Destroy() {
  return Expect({"destroy", "-input=false", "-no-color", "-auto-approve"}, 0);
}

base::Result<nlohmann::json> Workspace::ShowJSON() const {
  RunResult r = Run({"show", "-json", "-no-color"});
  if (r.exit_code != 0) return base::Fail("tofu show failed\n" + r.Describe());
  // The false turns off exceptions, so malformed output gives a discarded value that is checked
  // below.
  auto doc = nlohmann::json::parse(r.stdout_text, nullptr, false);
  if (doc.is_discarded()) return base::Fail("tofu show printed no JSON document\n" + r.Describe());
  return doc;
}

// The exit code is not checked, because validate prints its JSON diagnostics for an invalid
// configuration as well. Each warning becomes "summary: detail | code", with nothing after the bar
// if there is no code.
base::Result<std::vector<std::string>> Workspace::ValidationWarnings() const {
  RunResult r = Run({"validate", "-json", "-no-color"});
  auto doc = nlohmann::json::parse(r.stdout_text, nullptr, false);
  if (doc.is_discarded() || !doc.contains("diagnostics")) {
    return base::Fail("tofu validate -json printed no diagnostics\n" + r.Describe());
  }
  std::vector<std::string> out;
  for (const auto& d : doc["diagnostics"]) {
    if (d.value("severity", "") != "warning") continue;
    std::string code = Flat(d.contains("snippet") ? d["snippet"].value("code", "") : "");
    const size_t first = code.find_first_not_of(' ');
    // Trims the single spaces Flat may leave at the ends: in " a = 1 " the first and last
    // non-blanks are at 1 and 5, so 5 characters are kept.
    code = first == std::string::npos ? "" : code.substr(first, code.find_last_not_of(' ') - first + 1);
    out.push_back(fmt::format("{}: {} | {}", d.value("summary", ""), d.value("detail", ""), code));
  }
  return out;
}

namespace {

// Searches a module's own resources before descending into its children. The result points into
// the given document and is valid only as long as that document is.
const nlohmann::json* FindResource(const nlohmann::json& module, std::string_view address) {
  if (auto it = module.find("resources"); it != module.end()) {
    for (const auto& r : *it) {
      if (r.value("address", "") == address) return &r;
    }
  }
  if (auto it = module.find("child_modules"); it != module.end()) {
    for (const auto& child : *it) {
      if (const auto* found = FindResource(child, address)) return found;
    }
  }
  return nullptr;
}

}  // namespace

base::Result<nlohmann::json> Workspace::StateResource(std::string_view address) const {
  auto doc = ShowJSON();
  if (!doc) return std::unexpected(doc.error());
  const nlohmann::json* found = nullptr;
  // A state without resources may lack these keys, so each level is looked up with find and a gap
  // ends in the not-found error.
  if (auto values = doc->find("values"); values != doc->end()) {
    if (auto root = values->find("root_module"); root != values->end()) found = FindResource(*root, address);
  }
  if (found == nullptr || !found->contains("values")) {
    return base::Fail(fmt::format("no resource {} in the state: {}", address, doc->dump()), base::ErrorKind::kNotFound);
  }
  // Indexing a const document requires the key to exist, which the check above ensures. The return
  // copies the values, since doc dies with this call.
  return (*found)["values"];
}

// Reports entries directly in the temporary directory whose names start with "plugin", and sockets
// at any depth. A socket inside such a plugin directory is listed as well as the directory.
std::vector<fs::path> Workspace::LeftoverPluginSockets() const {
  std::vector<fs::path> found;
  std::error_code ec;
  // The error_code forms end the walk on an error instead of throwing, and the entries found up to
  // then are returned.
  for (auto it = fs::recursive_directory_iterator(tmp(), ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const bool plugin_entry = it.depth() == 0 && StartsWith(it->path().filename().string(), "plugin");
    if (plugin_entry || it->is_socket(ec)) found.push_back(it->path());
  }
  return found;
}

}  // namespace e2e
