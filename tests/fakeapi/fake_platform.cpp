/*
 * Answers HTTP requests from in-memory state that tests can change while it runs. The server
 * passes requests to State::Serve, which diverts control paths, logs the rest, takes at most one
 * fault, then asks the matching route, the service probes and the object store in turn until one
 * answers. The reply goes through the terse switch and any answer-changing fault before it is
 * written. FakePlatform's methods change the same State, whose mutex guards the routes, faults,
 * log, probe health and terse setting; it is released before handlers, hooks and schema loading
 * run.
 */
#include "tests/fakeapi/fake_platform.h"

#include "base/http/http.h"
#include "base/http/testcert.h"
#include "base/text.h"
#include "base/timefmt.h"
#include "base/uuid.h"
#include "tests/fakeapi/acm.h"
#include "tests/fakeapi/backup.h"
#include "tests/fakeapi/asg.h"
#include "tests/fakeapi/compute.h"
#include "tests/fakeapi/dns.h"
#include "tests/fakeapi/platform.h"
#include "tests/fakeapi/iam.h"
#include "tests/fakeapi/lb.h"
#include "tests/fakeapi/network.h"
#include "tests/fakeapi/database.h"
#include "tests/fakeapi/objectstorage.h"
#include "tests/fakeapi/secrets.h"
#include "tests/fakeapi/observability.h"
#include "tests/fakeapi/state.h"

namespace fakeapi {
namespace {

using namespace std::chrono_literals;

// Empty pieces are dropped, so "/v1//vpcs/" and "/v1/vpcs" both give {"v1", "vpcs"}. Patterns and
// request paths go through the same split, which makes extra slashes irrelevant to matching.
std::vector<std::string> Segments(std::string_view path) {
  std::vector<std::string> out;
  for (auto& s : base::Split(path, "/")) {
    if (!s.empty()) out.push_back(std::move(s));
  }
  return out;
}

// The machine-readable code of a status in the fake's problem bodies.
std::string_view CodeFor(int status) {
  switch (status) {
    case 400:
      return "INVALID_ARGUMENT";
    case 401:
      return "UNAUTHENTICATED";
    case 403:
      return "PERMISSION_DENIED";
    case 404:
      return "NOT_FOUND";
    case 409:
      return "CONFLICT";
    case 422:
      return "UNPROCESSABLE";
    case 429:
      return "TOO_MANY_REQUESTS";
    case 500:
      return "INTERNAL";
    case 501:
      return "NOT_IMPLEMENTED";
    case 502:
      return "BAD_GATEWAY";
    case 503:
      return "UNAVAILABLE";
    case 504:
      return "GATEWAY_TIMEOUT";
    // A status without a case, such as 418, still gets a code, so an injected fault may use any
    // number.
    default:
      return "ERROR";
  }
}

std::string NewRequestID() {
  auto uuid = base::NewRandomUUID();
  // Without a UUID the id is the fixed "req", which is not unique but keeps the header and problem
  // bodies filled.
  return uuid ? uuid->String() : "req";
}

std::string Wall(std::chrono::system_clock::time_point t) {
  return base::FormatRFC3339(std::chrono::time_point_cast<std::chrono::nanoseconds>(t));
}

// The first of `candidates` whose method and pattern match; fills request.vars.
std::shared_ptr<const Route> MatchRoute(const std::vector<std::shared_ptr<const Route>>& candidates,
                                        Request& request) {
  const auto segs = Segments(request.path);
  for (const auto& route : candidates) {
    if (route->method != "*" && route->method != request.method) continue;
    // Variables are gathered per candidate and moved into the request on success, so a route that
    // fails halfway leaves none of its names behind.
    std::map<std::string, std::string> vars;
    bool ok = true;
    std::size_t i = 0;
    for (; ok && i < route->segments.size(); ++i) {
      const std::string& p = route->segments[i];
      // The size test makes "{}" a literal segment, since it has no name to store a value under.
      const bool is_var = p.size() > 2 && p.front() == '{' && p.back() == '}';
      // The rest-of-path form counts as such in the last position of the pattern; elsewhere
      // "{name...}" is an ordinary variable with the dots in its name. For "/files/{path...}",
      // "/files/a/b" gives path = "a/b", while "/files" does not match because at least one
      // segment is needed.
      if (is_var && p.ends_with("...}") && i + 1 == route->segments.size()) {
        if (i >= segs.size()) {
          ok = false;
          break;
        }
        std::vector<std::string> rest(segs.begin() + static_cast<std::ptrdiff_t>(i), segs.end());
        // Five characters go: the opening brace and "...}". "{path...}" has 9, so substr(1, 4)
        // leaves "path".
        vars[p.substr(1, p.size() - 5)] = base::Join(rest, "/");
        // Marks all request segments as used, so that the length check after the loop accepts the
        // match.
        i = segs.size();
        break;
      }
      if (i >= segs.size()) {
        ok = false;
      } else if (is_var) {
        vars[p.substr(1, p.size() - 2)] = segs[i];
      } else {
        ok = p == segs[i];
      }
    }
    // The loop ends with the pattern, so a longer request path shows up here: "/a/{x}" against
    // "/a/b/c" stops at i = 2 with 3 segments, and the next route is tried.
    if (ok && i == segs.size()) {
      request.vars = std::move(vars);
      return route;
    }
  }
  return nullptr;
}

bool EqualFold(std::string_view a, std::string_view b) {
  return base::ToLower(a) == base::ToLower(b);
}

// Headers cpp-httplib adds to a request for its handlers; never sent by a client.
bool IsServerAddedHeader(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
         name == "LOCAL_PORT";
}

// Turns a reply into the server's response. The id is added here rather than by handlers, so the
// X-Request-Id header and the problem body agree.
void Write(const Reply& reply, const std::string& request_id, httplib::Response& out) {
  out.status = reply.status;
  for (const auto& [k, v] : reply.headers) out.set_header(k, v);
  out.set_header("X-Request-Id", request_id);
  std::string body = reply.body;
  // Problem bodies carry the id of the request that failed.
  if (reply.content_type.find("problem+json") != std::string::npos) {
    // Parsing does not throw; a body that claims to be a problem but is not a JSON object goes out
    // unchanged. An id the handler set itself is kept.
    Json problem = Json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (problem.is_object() && problem.value("requestId", "").empty()) {
      problem["requestId"] = request_id;
      body = problem.dump();
    }
  }
  // These statuses carry no body, so neither content nor content type is set. The headers above
  // are already in place.
  if (reply.status == 204 || reply.status == 304) return;
  out.set_content(body,
                  reply.content_type.empty() ? "application/octet-stream" : reply.content_type);
}

}  // namespace

// --- Request, Reply, problems.

std::string Request::Header(std::string_view name) const {
  // A linear search, because names are compared without regard to case; repeated headers give the
  // first in list order.
  for (const auto& [k, v] : headers) {
    if (EqualFold(k, name)) return v;
  }
  return "";
}

std::string Request::Param(const std::string& key) const {
  auto it = params.find(key);
  return it == params.end() ? "" : it->second;
}

std::optional<Json> Request::JsonBody() const {
  Json j = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  // An empty body is not JSON and gives nullopt, whereas the text "null" parses and gives a JSON
  // null.
  if (j.is_discarded()) return std::nullopt;
  return j;
}

Reply Reply::JSON(int status, const Json& body) {
  return Reply{status, "application/json", body.dump(), {}};
}

Reply Reply::NoContent() { return Reply{204, "", "", {}}; }

// Builds the body with an empty requestId, which Write fills in when the answer is sent. Empty
// detail and instance are left out instead of sent as "".
Reply ProblemReply(int status, std::string_view code, std::string_view detail,
                   std::string_view instance, const Json& extra) {
  Json p = {
      {"code", code},
      {"requestId", ""},
      {"status", status},
      {"title",
       std::string(base::http::StatusText(status).empty() ? "Error"
                                                          : base::http::StatusText(status))},
      {"type", "about:blank"},
  };
  if (!detail.empty()) p["detail"] = detail;
  if (!instance.empty()) p["instance"] = instance;
  // Merged last, so a member of extra replaces a standard one of the same name. An extra that is
  // not an object is ignored.
  if (extra.is_object()) p.update(extra);
  return Reply{status, "application/problem+json", p.dump(), {}};
}

// --- State.

bool FakePlatform::State::Sleep(std::chrono::milliseconds d) {
  std::unique_lock lock(mu);
  return !stop_cv.wait_for(lock, d, [this] { return stopping; });
}

// Finds the first fault that fits and uses up one of its calls. Search and countdown share one
// lock, so two concurrent requests cannot both take the last call.
std::optional<Fault> FakePlatform::State::TakeFault(const Request& request) {
  std::lock_guard lock(mu);
  for (auto it = faults.begin(); it != faults.end(); ++it) {
    if (!it->method.empty() && it->method != request.method) continue;
    // A plain text prefix, not a segment match: "/v1/pro" also covers "/v1/projects". An empty
    // prefix fits every path.
    if (request.path.compare(0, it->path_prefix.size(), it->path_prefix) != 0) continue;
    // Copied first, because the erase below may destroy the entry. The copy holds the count from
    // before this call.
    Fault f = *it;
    // With times = 2 the first call leaves 1 and the second reaches 0 and removes the fault. A
    // negative count is not touched, so such a fault stays until cleared.
    if (it->times > 0 && --it->times == 0) faults.erase(it);
    return f;
  }
  return std::nullopt;
}

// Copies the route pointers under the lock and matches after releasing it. The shared pointers
// keep a route alive while its handler runs, and a handler may itself register routes.
std::shared_ptr<const Route> FakePlatform::State::FindRoute(Request& request) const {
  std::vector<std::shared_ptr<const Route>> candidates;
  {
    std::lock_guard lock(mu);
    candidates = routes;
    // Routes from Handle come before the built-in ones, so a test can override a built-in answer
    // for the same method and path.
    candidates.insert(candidates.end(), builtin_routes.begin(), builtin_routes.end());
  }
  return MatchRoute(candidates, request);
}

// Control routes have a table of their own that FindRoute does not consult, so an ordinary path
// cannot reach them.
std::shared_ptr<const Route> FakePlatform::State::FindControlRoute(Request& request) const {
  std::vector<std::shared_ptr<const Route>> candidates;
  {
    std::lock_guard lock(mu);
    candidates = control_routes;
  }
  return MatchRoute(candidates, request);
}

void FakePlatform::State::AddBuiltin(std::string method, std::string_view pattern,
                                     Handler handler) {
  auto route =
      std::make_shared<Route>(Route{std::move(method), Segments(pattern), std::move(handler)});
  std::lock_guard lock(mu);
  builtin_routes.push_back(std::move(route));
}

void FakePlatform::State::AddControl(std::string method, std::string_view pattern,
                                     Handler handler) {
  auto route =
      std::make_shared<Route>(Route{std::move(method), Segments(pattern), std::move(handler)});
  std::lock_guard lock(mu);
  control_routes.push_back(std::move(route));
}

// Returns nullopt for anything but GET or HEAD on a probe's exact path, which lets the request go
// on to the object store. "/healthz" is a probe, "/healthz/" is not.
std::optional<Reply> FakePlatform::State::ServeProbe(const Request& request) {
  if (request.method != "GET" && request.method != "HEAD") return std::nullopt;
  const std::string name = request.path.size() > 1 ? request.path.substr(1) : "";
  if (std::find(std::begin(kProbes), std::end(kProbes), name) == std::end(kProbes))
    return std::nullopt;
  bool healthy = true;
  {
    std::lock_guard lock(mu);
    healthy = !unhealthy_probes.contains(name);
  }
  // Taken from the steady clock, so a change of the system time cannot distort it; the timestamps
  // below use the wall clock instead.
  const auto uptime = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - started_at)
                          .count();
  const Json ok_component = {{"status", "ok"}};
  if (name == "healthz" || name == "livez") {
    if (healthy) return Reply::JSON(200, {{"status", "ok"}});
    return ProblemReply(503, "UNAVAILABLE", "the API service is not live", request.path);
  }
  if (name == "readyz") {
    if (healthy) {
      return Reply::JSON(200, {{"components", {{"api", ok_component}, {"database", ok_component}}},
                               {"status", "ready"}});
    }
    return ProblemReply(503, "NOT_READY", "the API service is not ready", request.path,
                        {{"details",
                          {{"components",
                            {{"api", ok_component},
                             {"database", {{"message", "no connection"}, {"status", "down"}}}}}}}});
  }
  if (name == "dataplane") {
    if (healthy) {
      return Reply::JSON(
          200, {{"components",
                 {{"compute", ok_component}, {"network", ok_component}, {"storage", ok_component}}},
                {"status", "ok"}});
    }
    Reply r = Reply::JSON(
        503, {{"components",
               {{"compute", ok_component},
                {"network", {{"message", "overlay agent unreachable"}, {"status", "down"}}},
                {"storage", {{"message", "one replica missing"}, {"status", "degraded"}}}}},
              {"status", "degraded"}});
    // Set after the JSON reply is built, so the body keeps its own shape but Write recognises it
    // as a problem and adds the requestId.
    r.content_type = "application/problem+json";
    return r;
  }
  if (name == "startupz") {
    // The timeline is fixed and must stay consistent: config takes 12 ms, migrations the next 30,
    // and 12 + 30 gives the 42 used for readyAfterMs and the last endedAt.
    const Json config_phase = {{"durationMs", 12},
                               {"endedAt", Wall(started_wall + 12ms)},
                               {"name", "config"},
                               {"startedAt", Wall(started_wall)}};
    if (healthy) {
      return Reply::JSON(200, {{"phases",
                                {config_phase,
                                 {{"durationMs", 30},
                                  {"endedAt", Wall(started_wall + 42ms)},
                                  {"name", "migrations"},
                                  {"startedAt", Wall(started_wall + 12ms)}}}},
                               {"readyAfterMs", 42},
                               {"state", "ready"},
                               {"uptimeMs", uptime}});
    }
    Reply r = Reply::JSON(503, {{"currentPhase", "migrations"},
                                {"currentPhaseElapsedMs", uptime > 12 ? uptime - 12 : 0},
                                {"phases", {config_phase}},
                                {"state", "starting"},
                                {"uptimeMs", uptime}});
    r.content_type = "application/problem+json";
    return r;
  }
  // version
  if (healthy) {
    return Reply::JSON(200, {{"buildDate", Wall(started_wall)},
                             {"commit", "0000000fake"},
                             {"release", "fake"},
                             {"schemaLevel", 1},
                             {"version", "0.0.0-fake"}});
  }
  return ProblemReply(503, "UNAVAILABLE", "the API service is unavailable", request.path);
}

void FakePlatform::State::Serve(const httplib::Request& in, httplib::Response& out) {
  Request r;
  r.method = in.method;
  r.path = in.path;
  // The query is cut from the raw target to keep its encoding as sent; the decoded form goes into
  // params.
  if (auto q = in.target.find('?'); q != std::string::npos) r.query = in.target.substr(q + 1);
  for (const auto& [k, v] : in.headers) {
    if (!IsServerAddedHeader(k)) r.headers.emplace_back(k, v);
  }
  r.body = in.body;
  for (const auto& [k, v] : in.params) r.params.emplace(k, v);
  const std::string request_id = NewRequestID();

  // Comes before logging and faults, so a fault that matches every path cannot block the control
  // interface, and control calls do not show up in the request log. The slash in the prefix keeps
  // "/__fakes" an ordinary path.
  if (r.path == "/__fake" || r.path.starts_with("/__fake/")) {
    Write(ServeControl(*owner, r), request_id, out);
    return;
  }
  {
    std::lock_guard lock(mu);
    // Logged before any fault acts, so requests that are delayed, dropped or refused are recorded
    // too.
    log.push_back(r);
  }

  std::optional<Reply> reply;
  const std::optional<Fault> fault = TakeFault(r);
  if (fault) {
    // The delay comes before the action, whichever it is. When the fake is stopping, the
    // connection is closed without an answer instead of waiting the time out.
    if (fault->delay.count() > 0 && !Sleep(fault->delay)) {
      base::http::testing::ShutdownConnection(in.local_port, in.remote_port);
      return;
    }
    if (fault->action == Fault::Action::kDrop) {
      base::http::testing::ShutdownConnection(in.local_port, in.remote_port);
      return;
    }
    // Filling the reply here keeps routes, probes and the store from running, so a request refused
    // this way changes no stored object.
    if (fault->action == Fault::Action::kStatus) {
      if (fault->body) {
        reply = Reply{fault->status,
                      fault->content_type.empty() ? "application/json" : fault->content_type,
                      *fault->body,
                      {}};
      } else {
        reply = ProblemReply(fault->status, CodeFor(fault->status),
                             "injected by the fake platform's fault switch", r.path);
      }
      if (!fault->retry_after.empty())
        reply->headers.emplace_back("Retry-After", fault->retry_after);
    }
  }

  // A handler that returns nullopt leaves the reply empty, and the probes and then the store get
  // their turn. An exception becomes a 500 with its message, so a failing handler shows up in the
  // client's answer.
  if (!reply) {
    if (auto route = FindRoute(r)) {
      try {
        reply = route->handler(r);
      } catch (const std::exception& e) {
        reply = ProblemReply(500, "INTERNAL", std::string("handler failed: ") + e.what(), r.path);
      }
    }
  }
  if (!reply) reply = ServeProbe(r);
  if (!reply) reply = store.Serve(r);
  // Runs before the faults below, so that it works on the real JSON and a deliberately broken body
  // is sent exactly as given.
  MakeTerse(r, *reply);

  // Placed after the request has been carried out: a POST has created its object although the
  // client sees a lost connection, which is the case a retry with an idempotency key has to
  // handle.
  if (fault && fault->action == Fault::Action::kDropAnswer) {
    base::http::testing::ShutdownConnection(in.local_port, in.remote_port);
    return;
  }
  if (fault && fault->action == Fault::Action::kMalformedBody) {
    reply->body = fault->body.value_or("{\"id\": \"truncated");
    // Write sends no body with a 204, so the status changes to 200 for the malformed body to reach
    // the client.
    if (reply->status == 204) reply->status = 200;
  }
  if (fault && fault->action == Fault::Action::kContentType) {
    reply->content_type =
        fault->content_type.empty() ? "text/plain; charset=utf-8" : fault->content_type;
  }
  Write(*reply, request_id, out);
}

// Rewrites a successful JSON answer under /v1/ while the switch is on. Problem bodies, other
// content types and bodies that do not parse pass unchanged.
void FakePlatform::State::MakeTerse(const Request& request, Reply& reply) const {
  if (reply.status < 200 || reply.status > 299 || !request.path.starts_with("/v1/")) return;
  if (reply.content_type.find("json") == std::string::npos ||
      reply.content_type.find("problem") != std::string::npos) {
    return;
  }
  std::shared_ptr<const AnswerSchemas> schemas;
  {
    std::lock_guard lock(mu);
    if (!terse) return;
    // Holding a shared pointer lets the parsing and rewriting run without the lock.
    schemas = answer_schemas;
  }
  Json body = Json::parse(reply.body, nullptr, /*allow_exceptions=*/false);
  if (body.is_discarded() || schemas == nullptr) return;
  reply.body = schemas->Terse(request.method, request.path, reply.status, std::move(body)).dump();
}

// --- FakePlatform.

FakePlatform::FakePlatform() : state_(std::make_unique<State>()) {
  // Serve dereferences this for control requests, so it has to be set before the server starts.
  state_->owner = this;
  InstallCompute(*state_);
  InstallDNS(*state_);
  InstallPlatform(*state_);
  InstallAcm(*state_);
  InstallIAM(*state_);
  InstallNetwork(*state_);
  InstallDatabase(*state_);
  InstallLoadBalancing(*state_);
  InstallSecrets(*state_);
  InstallObjectStorage(*state_);
  InstallObservability(*state_);
  InstallBackup(*state_);
  InstallAsg(*state_);
}

FakePlatform::~FakePlatform() { Stop(); }

base::Status FakePlatform::Start(const Options& options) {
  State& st = *state_;
  // Stop keeps the runner, so an object that has been started and stopped cannot be started again.
  // A failed bind clears it below, which allows another attempt.
  if (st.runner) return base::Fail("fake platform: already started");
  // Stored before the terse switch is set, because SetTerse reads openapi_dir from here.
  st.options = options;
  st.store.SetDefaultPageSize(options.default_page_size);
  // Both start times are set before the port opens, since the probes compute their answers from
  // them.
  st.started_at = std::chrono::steady_clock::now();
  st.started_wall = std::chrono::system_clock::now();
  if (options.terse) {
    if (auto ok = SetTerse(true); !ok) return ok;
  }

  std::unique_ptr<httplib::Server> server;
  if (options.tls) {
    auto pki = base::http::testing::MakeTestPKI("Velmora fake platform CA");
    if (!pki)
      return std::unexpected(base::Error::Wrap("fake platform: make certificates", pki.error()));
    auto tls = base::http::testing::NewTLSServer(*pki);
    if (!tls) return std::unexpected(base::Error::Wrap("fake platform", tls.error()));
    server = std::move(*tls);
    st.ca_pem = pki->ca_pem;
    st.scheme = "https";
  } else {
    server = std::make_unique<httplib::Server>();
  }
  server->set_tcp_nodelay(true);
  server->set_keep_alive_max_count(1000);
  // The server takes ownership of the pool. A request in a delay fault occupies one of the 64
  // threads for the whole wait, which bounds how many can be delayed at once.
  server->new_task_queue = [] { return new httplib::ThreadPool(64); };
  // Captures the State by reference; the destructor calls Stop before the State is destroyed.
  auto handler = [&st](const httplib::Request& in, httplib::Response& out) { st.Serve(in, out); };
  // The library also sends HEAD requests to the GET handlers, which is how HEAD reaches the
  // probes.
  server->Get(".*", handler);
  server->Post(".*", handler);
  server->Put(".*", handler);
  server->Patch(".*", handler);
  server->Delete(".*", handler);
  server->Options(".*", handler);

  st.runner = std::make_unique<base::http::testing::ServerRunner>(std::move(server));
  if (auto ok = st.runner->Start(options.host, options.port); !ok) {
    st.runner.reset();
    return std::unexpected(base::Error::Wrap("fake platform", ok.error()));
  }
  return {};
}

void FakePlatform::Stop() {
  State& st = *state_;
  {
    std::lock_guard lock(st.mu);
    // Changed under the mutex so that a handler about to wait in Sleep cannot miss the
    // notification. Waking the sleepers before stopping the server lets a long delay end at once
    // instead of holding up the shutdown.
    st.stopping = true;
  }
  st.stop_cv.notify_all();
  if (st.runner) st.runner->Stop();
}

int FakePlatform::Port() const { return state_->runner ? state_->runner->Port() : 0; }

std::string FakePlatform::BaseURL() const {
  const std::string& host = state_->options.host;
  const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return fmt::format("{}://{}:{}", state_->scheme, shown, Port());
}

std::string FakePlatform::CAPEM() const { return state_->ca_pem; }

void FakePlatform::Handle(std::string method, std::string pattern, Handler handler) {
  auto route =
      std::make_shared<Route>(Route{std::move(method), Segments(pattern), std::move(handler)});
  std::lock_guard lock(state_->mu);
  state_->routes.push_back(std::move(route));
}

// This and the object methods below forward to the store without taking the State's mutex.
Json FakePlatform::Create(const std::string& collection, Json object) {
  return state_->store.Create(collection, std::move(object));
}
std::optional<Json> FakePlatform::Get(const std::string& path) const {
  return state_->store.Get(path);
}
std::map<std::string, Json> FakePlatform::Objects() const { return state_->store.Dump(); }
void FakePlatform::Put(const std::string& path, Json object) {
  state_->store.Put(path, std::move(object));
}
bool FakePlatform::Delete(const std::string& path) { return state_->store.Delete(path); }
std::vector<Json> FakePlatform::List(const std::string& collection) const {
  return state_->store.List(collection);
}
void FakePlatform::AddCollection(const std::string& collection) {
  state_->store.AddCollection(collection);
}
void FakePlatform::SetCreateDefaults(const std::string& path_prefix, Json defaults) {
  state_->store.SetCreateDefaults(path_prefix, std::move(defaults));
}
void FakePlatform::SetTransition(Transition transition) {
  state_->store.SetTransition(std::move(transition));
}
void FakePlatform::SetTransition(const std::string& path_prefix, const std::string& field,
                                 Json from, Json to, int after_reads) {
  SetTransition(Transition{path_prefix, field, std::move(from), std::move(to), after_reads});
}
void FakePlatform::SetDeletion(Deletion deletion) {
  state_->store.SetDeletion(std::move(deletion));
}
void FakePlatform::ClearBehaviours() { state_->store.ClearBehaviours(); }

void FakePlatform::AddFault(Fault fault) {
  std::lock_guard lock(state_->mu);
  // A count of 0 is discarded because TakeFault removes a fault when its count drops to 0; one
  // stored with 0 would match without limit.
  if (fault.times != 0) state_->faults.push_back(std::move(fault));
}

void FakePlatform::FailNext(int times, int status, std::string retry_after, std::string path_prefix,
                            std::string method) {
  // The action keeps its default, kStatus, and the body stays unset, so the answer is a problem
  // body with the code for the status.
  Fault f;
  f.times = times;
  f.status = status;
  f.retry_after = std::move(retry_after);
  f.path_prefix = std::move(path_prefix);
  f.method = std::move(method);
  AddFault(std::move(f));
}

std::vector<Fault> FakePlatform::Faults() const {
  std::lock_guard lock(state_->mu);
  return {state_->faults.begin(), state_->faults.end()};
}

void FakePlatform::ClearFaults() {
  std::lock_guard lock(state_->mu);
  state_->faults.clear();
}

std::vector<Request> FakePlatform::Requests() const {
  std::lock_guard lock(state_->mu);
  return state_->log;
}

void FakePlatform::ClearRequests() {
  std::lock_guard lock(state_->mu);
  state_->log.clear();
}

void FakePlatform::SetHealthy(bool healthy) {
  std::lock_guard lock(state_->mu);
  // Cleared in both cases, so SetHealthy(true) also undoes earlier SetProbeHealthy calls.
  state_->unhealthy_probes.clear();
  if (!healthy) state_->unhealthy_probes.insert(std::begin(kProbes), std::end(kProbes));
}

void FakePlatform::SetProbeHealthy(const std::string& probe, bool healthy) {
  std::lock_guard lock(state_->mu);
  if (healthy) {
    state_->unhealthy_probes.erase(probe);
  } else {
    // A name that is not in kProbes is stored but has no effect, as ServeProbe checks that list
    // first.
    state_->unhealthy_probes.insert(probe);
  }
}

void FakePlatform::Reset() {
  state_->store.Reset();
  std::vector<std::function<void()>> hooks;
  {
    std::lock_guard lock(state_->mu);
    state_->faults.clear();
    state_->log.clear();
    state_->unhealthy_probes.clear();
    // The hooks are copied and run after the lock is released, so a hook may call methods that
    // take the same mutex.
    hooks = state_->reset_hooks;
  }
  for (const auto& hook : hooks) hook();
}

// Loads the schemas on first use and keeps them, so switching off and on again does not read the
// description again. If loading fails the switch stays as it was.
base::Status FakePlatform::SetTerse(bool enabled) {
  State& st = *state_;
  if (enabled) {
    bool loaded = false;
    {
      std::lock_guard lock(st.mu);
      loaded = st.answer_schemas != nullptr;
    }
    if (!loaded) {
      // Read outside the lock: the description takes a moment to parse.
      std::string dir;
      {
        std::lock_guard lock(st.mu);
        dir = st.options.openapi_dir.empty() ? FAKEAPI_OPENAPI_DIR : st.options.openapi_dir;
      }
      auto schemas = AnswerSchemas::Load(dir);
      if (!schemas) return std::unexpected(base::Error::Wrap("fake platform: terse", schemas.error()));
      std::lock_guard lock(st.mu);
      // Two threads may both have loaded the description while the lock was free; the first result
      // is kept and the other dropped.
      if (st.answer_schemas == nullptr) st.answer_schemas = std::move(*schemas);
    }
  }
  std::lock_guard lock(st.mu);
  // Set after the schemas are in place, so a request that sees the switch on also finds them.
  st.terse = enabled;
  return {};
}

bool FakePlatform::Terse() const {
  std::lock_guard lock(state_->mu);
  return state_->terse;
}

// Clears the store's records first, then runs the hooks on a copy outside the lock, as Reset does.
// Objects, faults and the log are not touched here.
void FakePlatform::ClearIdempotencyRecords() {
  state_->store.ClearReplays();
  std::vector<std::function<void()>> hooks;
  {
    std::lock_guard lock(state_->mu);
    hooks = state_->replay_clear_hooks;
  }
  for (const auto& hook : hooks) hook();
}

}  // namespace fakeapi
