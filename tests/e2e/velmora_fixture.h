// The Velmora provider under the real OpenTofu CLI against the fake
// platform (tests/fakeapi) run as a process.
//
// FakeServer starts `fakeapi_server --no-stdin` on a free loopback port and
// talks to its control interface (/__fake/...) over HTTP; it stops the
// server (SIGTERM, then the process group) when destroyed.
//
// VelmoraTest is a test fixture: SetUp skips the test without the CLI,
// starts a FakeServer and makes a Workspace holding the provider; Configure
// writes main.tf with the provider block (endpoint at the fake, a token and
// the default project kProject) and the scenario's HCL. Not thread-safe.
#ifndef VELMORA_TESTS_E2E_VELMORA_FIXTURE_H_
#define VELMORA_TESTS_E2E_VELMORA_FIXTURE_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/error.h"
#include "base/http/http.h"
#include "tests/e2e/process.h"
#include "tests/e2e/velmora_module.h"
#include "tests/e2e/workspace.h"

namespace e2e {

inline constexpr std::string_view kVelmoraToken = "e2e-token";
// The provider block's default project.
inline constexpr std::string_view kProject = "p-e2e";

// One answer of the control interface: the status and the body, parsed
// when it is JSON (null otherwise).
struct ControlReply {
  int status = 0;
  nlohmann::json body;
};

class FakeServer {
 public:
  static base::Result<FakeServer> Start();

  FakeServer(FakeServer&&) noexcept = default;
  FakeServer& operator=(FakeServer&&) noexcept = default;
  ~FakeServer();

  // "http://127.0.0.1:PORT", no trailing slash.
  const std::string& endpoint() const { return endpoint_; }

  // One call of the control interface: `method` on "/__fake/" + `route`
  // with `body` (none when null). An error only when no answer came.
  base::Result<ControlReply> Control(std::string_view method, std::string_view route,
                                     const nlohmann::json& body = nullptr) const;

  // The object at `path` ("/v1/..."), or std::nullopt when there is none.
  base::Result<std::optional<nlohmann::json>> Object(std::string_view path) const;
  // Stores `object` at `path` as it is (a seed).
  base::Status PutObject(std::string_view path, const nlohmann::json& object) const;
  // Removes the object at `path` and everything under it.
  base::Status RemoveObject(std::string_view path) const;
  // Makes `path` a collection that lists as empty.
  base::Status AddCollection(std::string_view path) const;

  // The logged requests outside /__fake/ whose path starts with
  // `path_prefix`, each {"method","path","query","headers","body"}.
  base::Result<std::vector<nlohmann::json>> Requests(std::string_view path_prefix = "/v1/") const;
  base::Status ClearRequests() const;

  // Behaviours and faults, in the members of the control interface
  // (README.md beside the fake): {"pathPrefix":...,"values":{...}} and so on.
  base::Status SetDefaults(const nlohmann::json& spec) const;
  base::Status SetTransition(const nlohmann::json& spec) const;
  base::Status SetDeletion(const nlohmann::json& spec) const;
  base::Status AddFault(const nlohmann::json& spec) const;
  base::Status ClearFaults() const;
  base::Status Reset() const;
  // The fake's terse switch (PUT /__fake/terse): answers leave out the
  // members their record does not require that are empty, false, zero or
  // the default, and give every list reversed. A server started while
  // VELMORA_E2E_TERSE is 1 starts with it on (--terse).
  base::Status SetTerse(bool enabled) const;

 private:
  FakeServer(Process process, std::string endpoint, std::shared_ptr<base::http::Client> http);
  base::Status Expect(std::string_view method, std::string_view route, const nlohmann::json& body,
                      std::initializer_list<int> ok) const;

  std::optional<Process> process_;
  std::string endpoint_;
  std::shared_ptr<base::http::Client> http_;
};

// `items` as a JSON request log entry's method and path, "POST /v1/x".
std::string RequestLine(const nlohmann::json& request);

// A logged request's body as JSON; a discarded value when it holds none.
nlohmann::json Body(const nlohmann::json& request);

class VelmoraTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Writes main.tf: the required provider, the provider block and `hcl`.
  // `provider_extra` goes into the provider block (e.g. "  project = null").
  void Configure(std::string_view hcl, std::string_view provider_extra = "");
  // Writes main.tf with a provider block without `project`.
  void ConfigureWithoutProject(std::string_view hcl);

  Workspace& ws() { return *ws_; }
  FakeServer& fake() { return *fake_; }

  // init once per workspace, then the command; each expects success.
  testing::AssertionResult Init();
  testing::AssertionResult Apply();
  testing::AssertionResult Destroy();
  // plan -detailed-exitcode with the wanted status.
  testing::AssertionResult Plan(int want);
  // `tofu import <address> <id>`.
  testing::AssertionResult Import(std::string_view address, std::string_view id);
  // `tofu state rm <address>`.
  testing::AssertionResult StateRemove(std::string_view address);
  // The last command's standard output and error, white space runs made one
  // blank (diagnostics wrap at the terminal's width).
  std::string LastOutput() const;
  // The attributes of `address` in the state.
  nlohmann::json State(std::string_view address);

  // apply, then a plan that must find nothing to do.
  testing::AssertionResult ApplyAndSettle();

  // The logged requests of `method` whose path starts with `prefix` and
  // ends with `suffix`, oldest first; a log that cannot be read fails the
  // test.
  std::vector<nlohmann::json> Calls(std::string_view method, std::string_view prefix, std::string_view suffix = "");
  // The bodies (Body) of the logged requests of `method` to exactly `path`,
  // oldest first.
  std::vector<nlohmann::json> Bodies(std::string_view method, std::string_view path);

  std::optional<FakeServer> fake_;
  std::optional<Workspace> ws_;
  bool initialised_ = false;
};

}  // namespace e2e

#endif  // VELMORA_TESTS_E2E_VELMORA_FIXTURE_H_
