/*
 * Runs end-to-end tests of a provider against a local fake API server in a child process. The
 * server half starts that process, learns its port from stdout and steers it through JSON calls
 * under /__fake/, most of them judged by a list of accepted status codes. The fixture half pairs
 * one server with one workspace: a test writes main.tf through a Configure method, runs commands
 * that initialise the workspace on demand, then inspects state or the requests the server
 * recorded.
 */
#include "tests/e2e/velmora_fixture.h"

#include <signal.h>

#include <cctype>
#include <cstdlib>
#include <chrono>
#include <utility>

#include <fmt/format.h>

namespace e2e {
namespace {

using namespace std::chrono_literals;

// The port line the server prints first: digits and a newline.
bool HasPortLine(std::string_view out) {
  const auto nl = out.find('\n');
  // An empty first line does not count, so "\n" keeps the wait going while "8080\n" ends it.
  return nl != std::string_view::npos && nl > 0;
}

base::Error ControlError(std::string_view method, std::string_view route, const ControlReply& r) {
  return base::Errorf("{} /__fake/{}: status {}: {}", method, route, r.status, r.body.dump());
}

}  // namespace

std::string RequestLine(const nlohmann::json& request) {
  return fmt::format("{} {}", request.value("method", ""), request.value("path", ""));
}

// A missing, empty or malformed body gives a discarded JSON value instead of an exception, so
// callers can test is_discarded().
nlohmann::json Body(const nlohmann::json& request) {
  return nlohmann::json::parse(request.value("body", ""), nullptr, false);
}

FakeServer::FakeServer(Process process, std::string endpoint, std::shared_ptr<base::http::Client> http)
    : process_(std::move(process)), endpoint_(std::move(endpoint)), http_(std::move(http)) {}

FakeServer::~FakeServer() {
  // A moved-from shared_ptr is null, so http_ tells an emptied object from the one that still owns
  // the running server.
  if (!process_ || !http_) return;  // nothing to stop, or moved from
  // Asks for a clean exit first and allows five seconds; if the signal cannot be sent or the wait
  // fails, the whole process group is killed.
  if (process_->Signal(SIGTERM)) {
    if (auto st = process_->Wait(5s); st) return;
  }
  process_->KillGroup();
}

base::Result<FakeServer> FakeServer::Start() {
  std::vector<std::string> argv = {FAKEAPI_SERVER_BINARY, "--no-stdin"};
  // Only the exact value "1" adds the flag; "true" or an empty value leaves it off.
  if (const char* terse = std::getenv("VELMORA_E2E_TERSE"); terse != nullptr && std::string_view(terse) == "1") {
    argv.push_back("--terse");
  }
  auto process = Process::Start({.argv = std::move(argv), .env = {}});
  if (!process) return std::unexpected(base::Wrapf(process.error(), "start fakeapi_server"));
  // The port is known only once the server has printed it, so nothing can be sent before this wait
  // succeeds.
  auto out = process->WaitForStdout(HasPortLine, 20s);
  if (!out) {
    return std::unexpected(
        base::Wrapf(out.error(), "fakeapi_server printed no port (stderr: {})", process->Stderr()));
  }
  // Keeps the text before the newline and trims trailing whitespace, so "8080\r\n" becomes "8080"
  // and can be appended to the URL.
  std::string port = out->substr(0, out->find('\n'));
  while (!port.empty() && std::isspace(static_cast<unsigned char>(port.back()))) port.pop_back();
  // Proxy settings in the environment are ignored, because the server listens on loopback and a
  // proxy could not reach it there.
  auto transport = base::http::NewCurlTransport({.proxy_from_environment = false});
  if (!transport) return std::unexpected(transport.error());
  auto http = std::make_shared<base::http::Client>(
      base::http::ClientOptions{.transport = *transport, .timeout = 30s});
  return FakeServer(std::move(*process), "http://127.0.0.1:" + port, std::move(http));
}

// An error here means the exchange itself failed. Any HTTP status, 500 included, comes back as a
// normal reply for the caller to judge.
base::Result<ControlReply> FakeServer::Control(std::string_view method, std::string_view route,
                                               const nlohmann::json& body) const {
  base::http::Request req;
  req.method = std::string(method);
  req.url = fmt::format("{}/__fake/{}", endpoint_, route);
  // JSON null stands for "no body": neither content nor a Content-Type header is set. Callers pass
  // nullptr to get this.
  if (!body.is_null()) {
    req.header.Set("Content-Type", "application/json");
    req.body = base::http::BytesBody(body.dump());
  }
  auto resp = http_->Do(req);
  if (!resp) return std::unexpected(resp.error());
  ControlReply reply{.status = resp->status_code, .body = nullptr};
  if (!resp->body.empty()) {
    // Text that is not JSON is kept as a JSON string, so it still shows up in error messages; an
    // empty body stays null.
    reply.body = nlohmann::json::parse(resp->body, nullptr, /*allow_exceptions=*/false);
    if (reply.body.is_discarded()) reply.body = resp->body;
  }
  return reply;
}

base::Status FakeServer::Expect(std::string_view method, std::string_view route,
                                const nlohmann::json& body, std::initializer_list<int> ok) const {
  auto r = Control(method, route, body);
  if (!r) return std::unexpected(r.error());
  for (int code : ok) {
    if (r->status == code) return {};
  }
  return std::unexpected(ControlError(method, route, *r));
}

// Separates three outcomes: an error, an empty optional for 404, and the object for 200. The path
// is joined directly to "objects", so it needs its own leading slash: "/a/b" requests
// /__fake/objects/a/b.
base::Result<std::optional<nlohmann::json>> FakeServer::Object(std::string_view path) const {
  const std::string route = fmt::format("objects{}", path);
  auto r = Control("GET", route);
  if (!r) return std::unexpected(r.error());
  if (r->status == 404) return std::optional<nlohmann::json>();
  if (r->status != 200) return std::unexpected(ControlError("GET", route, *r));
  return std::optional<nlohmann::json>(r->body);
}

base::Status FakeServer::PutObject(std::string_view path, const nlohmann::json& object) const {
  return Expect("PUT", fmt::format("objects{}", path), object, {200, 201, 204});
}

base::Status FakeServer::RemoveObject(std::string_view path) const {
  return Expect("DELETE", fmt::format("objects{}", path), nullptr, {200, 204});
}

base::Status FakeServer::AddCollection(std::string_view path) const {
  return Expect("POST", "collections", {{"path", std::string(path)}}, {200, 201, 204});
}

base::Result<std::vector<nlohmann::json>> FakeServer::Requests(std::string_view path_prefix) const {
  // The prefix goes into the query unescaped, so it must already be valid there.
  const std::string route = fmt::format("requests?path_prefix={}", path_prefix);
  auto r = Control("GET", route);
  if (!r) return std::unexpected(r.error());
  // contains() is false for anything but an object, so a null or plain-text body also ends up as
  // an error here.
  if (r->status != 200 || !r->body.contains("requests")) {
    return std::unexpected(ControlError("GET", route, *r));
  }
  return r->body["requests"].get<std::vector<nlohmann::json>>();
}

base::Status FakeServer::ClearRequests() const { return Expect("DELETE", "requests", nullptr, {200, 204}); }
base::Status FakeServer::SetDefaults(const nlohmann::json& spec) const {
  return Expect("POST", "defaults", spec, {200, 201, 204});
}
base::Status FakeServer::SetTransition(const nlohmann::json& spec) const {
  return Expect("POST", "transitions", spec, {200, 201, 204});
}
base::Status FakeServer::SetDeletion(const nlohmann::json& spec) const {
  return Expect("POST", "deletions", spec, {200, 201, 204});
}
base::Status FakeServer::AddFault(const nlohmann::json& spec) const {
  return Expect("POST", "faults", spec, {200, 201});
}
base::Status FakeServer::ClearFaults() const { return Expect("DELETE", "faults", nullptr, {200, 204}); }
base::Status FakeServer::Reset() const { return Expect("POST", "reset", nullptr, {200, 204}); }
base::Status FakeServer::SetTerse(bool enabled) const {
  return Expect("PUT", "terse", {{"enabled", enabled}}, {200});
}

// A missing tofu binary skips the test, while a server or workspace failure fails it. In both
// cases googletest does not run the test body, so tests can rely on fake_ and ws_ being set.
void VelmoraTest::SetUp() {
  auto tofu = Tofu();
  if (!tofu) GTEST_SKIP() << tofu.error().Text();
  auto fake = FakeServer::Start();
  ASSERT_TRUE(fake) << fake.error().Text();
  fake_.emplace(std::move(*fake));
  auto ws = Workspace::Create(
      *tofu, {{std::string(kVelmoraAddress), std::string(kVelmoraVersion), TargetProgram(VELMORA_PROVIDER_BINARY).program}});
  ASSERT_TRUE(ws) << ws.error().Text();
  ws_.emplace(std::move(*ws));
}

// The endpoint comes from the running server, so this must follow SetUp. A failed ASSERT returns
// only from this method, not from the calling test.
void VelmoraTest::Configure(std::string_view hcl, std::string_view provider_extra) {
  const std::string body =
      fmt::format("  endpoint = {}\n  token    = {}\n  project  = {}\n{}", HCLQuote(fake_->endpoint()),
                  HCLQuote(kVelmoraToken), HCLQuote(kProject), provider_extra);
  auto st = ws_->WriteFile("main.tf", VelmoraRootModule(body, hcl));
  ASSERT_TRUE(st) << st.error().Text();
}

void VelmoraTest::ConfigureWithoutProject(std::string_view hcl) {
  const std::string body = fmt::format("  endpoint = {}\n  token    = {}\n", HCLQuote(fake_->endpoint()),
                                       HCLQuote(kVelmoraToken));
  auto st = ws_->WriteFile("main.tf", VelmoraRootModule(body, hcl));
  ASSERT_TRUE(st) << st.error().Text();
}

// Only success is remembered: later commands skip the init, but after a failure the next command
// tries again.
testing::AssertionResult VelmoraTest::Init() {
  if (initialised_) return testing::AssertionSuccess();
  auto r = ws_->Init();
  initialised_ = static_cast<bool>(r);
  return r;
}

testing::AssertionResult VelmoraTest::Apply() {
  if (auto r = Init(); !r) return r;
  return ws_->Apply();
}

testing::AssertionResult VelmoraTest::Destroy() {
  if (auto r = Init(); !r) return r;
  return ws_->Destroy();
}

testing::AssertionResult VelmoraTest::Plan(int want) {
  if (auto r = Init(); !r) return r;
  return ws_->PlanExitCode(want);
}

testing::AssertionResult VelmoraTest::Import(std::string_view address, std::string_view id) {
  if (auto r = Init(); !r) return r;
  return ws_->Expect({"import", "-input=false", "-no-color", std::string(address), std::string(id)});
}

testing::AssertionResult VelmoraTest::StateRemove(std::string_view address) {
  if (auto r = Init(); !r) return r;
  return ws_->Expect({"state", "rm", "-no-color", std::string(address)});
}

std::string VelmoraTest::LastOutput() const { return Flat(ws_->last().stdout_text + ws_->last().stderr_text); }

nlohmann::json VelmoraTest::State(std::string_view address) {
  auto values = ws_->StateResource(address);
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value. On
  // failure the caller gets JSON null.
  EXPECT_TRUE(values) << values.error().Text();
  return values ? *values : nlohmann::json();
}

// The plan after the apply must report no changes, which catches a provider whose stored state
// differs from its configuration.
testing::AssertionResult VelmoraTest::ApplyAndSettle() {
  if (auto r = Apply(); !r) return r;
  return Plan(kPlanNoChanges);
}

// The server filters by prefix; method and suffix are matched here. A failed fetch returns an
// empty list but also records a test failure, so a check for zero calls cannot pass by accident.
std::vector<nlohmann::json> VelmoraTest::Calls(std::string_view method, std::string_view prefix,
                                               std::string_view suffix) {
  auto all = fake().Requests(prefix);
  EXPECT_TRUE(all) << all.error().Text();
  std::vector<nlohmann::json> out;
  if (!all) return out;
  for (auto& r : *all) {
    if (r.value("method", "") == method && std::string_view(r.value("path", "")).ends_with(suffix)) {
      out.push_back(std::move(r));
    }
  }
  return out;
}

std::vector<nlohmann::json> VelmoraTest::Bodies(std::string_view method, std::string_view path) {
  std::vector<nlohmann::json> out;
  for (const auto& r : Calls(method, path)) {
    // Calls matches by prefix, so "/a/b" would also bring in "/a/bc"; the equality test drops it.
    // Bodies that do not parse stay in the list as discarded values.
    if (r.value("path", "") == path) out.push_back(Body(r));
  }
  return out;
}

}  // namespace e2e
