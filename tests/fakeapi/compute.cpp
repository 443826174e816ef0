#include "tests/fakeapi/compute.h"

#include "base/crypto.h"
#include "base/text.h"
#include "base/timefmt.h"
#include "tests/fakeapi/compute_context.h"

namespace fakeapi {
namespace compute {

// --- Context.

std::optional<Json> Context::Read(const std::string& path) {
  std::optional<Json> object = store.Get(path);
  auto it = walks.find(path);
  if (!object) {
    if (it != walks.end()) walks.erase(it);
    return std::nullopt;
  }
  if (it == walks.end()) return object;
  Walk& w = it->second;
  bool changed = false;
  while (w.reads >= reads_per_step) {
    if (w.at + 1 < w.steps.size()) {
      object->merge_patch(w.steps[++w.at]);
      w.reads = 0;
      changed = true;
      continue;
    }
    if (w.endless) break;
    if (w.end.is_null()) {
      for (const auto& p : w.also_delete) store.Delete(p);
      store.Delete(path);
      walks.erase(it);
      return std::nullopt;
    }
    object->merge_patch(w.end);
    (*object)["updatedAt"] = Now();
    if (w.settle) object = w.settle(std::move(*object));
    store.Replace(path, *object);
    walks.erase(it);
    return object;
  }
  ++w.reads;
  if (changed) {
    (*object)["updatedAt"] = Now();
    if (w.settle) object = w.settle(std::move(*object));
    store.Replace(path, *object);
  }
  return object;
}

void Context::Begin(const std::string& path, Walk walk) {
  if (!walk.steps.empty()) Change(path, walk.steps.front(), walk.settle);
  walk.at = 0;
  walk.reads = 0;
  walks[path] = std::move(walk);
}

Json Context::Change(const std::string& path, const Json& patch,
                     const std::function<Json(Json)>& settle) {
  Json object = store.Get(path).value_or(Json::object());
  object.merge_patch(patch);
  object["updatedAt"] = Now();
  if (settle) object = settle(std::move(object));
  store.Replace(path, object);
  return object;
}

void Context::Reset() {
  reads_per_step = 1;
  outcomes.clear();
  walks.clear();
  replays.Clear();
  next_host = 10;
  SeedCatalog(store);
}

Handler Guard(const Shared& ctx, Body body) {
  return [ctx, body = std::move(body)](const Request& r) -> std::optional<Reply> {
    std::lock_guard lock(ctx->mu);
    const std::string key = r.method == "POST" || r.method == "PATCH" ? r.Header("Idempotency-Key") : "";
    const std::string path = NormalizePath(r.path);
    if (auto replay = ctx->replays.Find(key, path)) return replay;
    Reply reply;
    try {
      reply = body(r);
    } catch (const Json::exception& e) {
      // A member of an unexpected JSON type deep in a body.
      return ProblemReply(400, "INVALID_ARGUMENT", std::string("bad request body: ") + e.what(),
                          path);
    }
    if (reply.status >= 200 && reply.status < 300) ctx->replays.Record(key, path, reply);
    return reply;
  };
}

// --- Fields.

namespace {

const Json* Member(const Json& body, const char* key) {
  auto it = body.find(key);
  return it == body.end() || it->is_null() ? nullptr : &*it;
}

}  // namespace

std::optional<std::string> Fields::String(const char* key) {
  const Json* v = Member(body_, key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_string()) {
    Fail(key, "must be a string");
    return std::nullopt;
  }
  return v->get<std::string>();
}

std::optional<bool> Fields::Bool(const char* key) {
  const Json* v = Member(body_, key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_boolean()) {
    Fail(key, "must be a boolean");
    return std::nullopt;
  }
  return v->get<bool>();
}

std::optional<long long> Fields::Int(const char* key) {
  const Json* v = Member(body_, key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_number_integer()) {
    Fail(key, "must be an integer");
    return std::nullopt;
  }
  return v->get<long long>();
}

std::optional<std::vector<std::string>> Fields::Strings(const char* key) {
  const Json* v = Member(body_, key);
  if (v == nullptr) return std::nullopt;
  std::vector<std::string> out;
  bool ok = v->is_array();
  if (ok) {
    for (const auto& e : *v) {
      ok = ok && e.is_string();
      if (ok) out.push_back(e.get<std::string>());
    }
  }
  if (!ok) {
    Fail(key, "must be a list of strings");
    return std::nullopt;
  }
  return out;
}

std::optional<Json> Fields::Tags(const char* key) {
  const Json* v = Member(body_, key);
  if (v == nullptr) return std::nullopt;
  bool ok = v->is_object();
  if (ok) {
    for (const auto& e : *v) ok = ok && e.is_string();
  }
  if (!ok) {
    Fail(key, "must be an object of strings");
    return std::nullopt;
  }
  return *v;
}

std::optional<Json> Fields::Object(const char* key) {
  const Json* v = Member(body_, key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_object()) {
    Fail(key, "must be an object");
    return std::nullopt;
  }
  return *v;
}

std::string Fields::Required(const char* key) {
  std::optional<std::string> v = String(key);
  if (!v && Member(body_, key) == nullptr) Fail(key, "is required");
  if (v && v->empty()) Fail(key, "must not be empty");
  return v.value_or("");
}

void Fields::Fail(const std::string& key, const std::string& message) {
  errors_.push_back({{"field", key}, {"message", message}});
}

Reply Fields::Problem(const std::string& path, std::string_view code) const {
  std::vector<std::string> parts;
  for (const auto& e : errors_) {
    parts.push_back(e["field"].get<std::string>() + " " + e["message"].get<std::string>());
  }
  return ProblemReply(400, code, base::Join(parts, "; "), path, {{"errors", errors_}});
}

// --- Small helpers.

std::optional<Json> ObjectBody(const Request& request) {
  if (base::TrimSpace(request.body).empty()) return Json::object();
  auto body = request.JsonBody();
  if (!body || !body->is_object()) return std::nullopt;
  return body;
}

Reply NotFound(const std::string& path, std::string_view what) {
  return ProblemReply(404, "NOT_FOUND", std::string(what) + " not found", path);
}

Reply BadBody(const std::string& path) {
  return ProblemReply(400, "INVALID_ARGUMENT", "the request body must be a JSON object", path);
}

std::string NewID(std::string_view prefix) {
  auto bytes = base::RandomBytes(8);
  return std::string(prefix) + (bytes ? base::HexEncode(*bytes) : std::string(16, '0'));
}

// To the nanosecond, as the platform writes its times: two changes of one
// object within a second still show two update times.
std::string Now() {
  return base::FormatRFC3339Nano(std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now()));
}

std::string FromNow(long long seconds) {
  const auto t = std::chrono::system_clock::now() + std::chrono::seconds(seconds);
  return base::FormatRFC3339(std::chrono::time_point_cast<std::chrono::nanoseconds>(t));
}

std::string ProjectPath(const std::string& project, std::string_view collection) {
  return "/v1/projects/" + project + "/compute/" + std::string(collection);
}

std::string NicPath(const std::string& project, const std::string& nic_id) {
  return "/v1/projects/" + project + "/network/network-interfaces/" + nic_id;
}

namespace {

// --- The control routes under /__fake/compute/.

Json SettingsJson(const Context& ctx) { return {{"readsPerTransition", ctx.reads_per_step}}; }

void InstallControl(FakePlatform::State& state, const Shared& ctx) {
  state.AddControl("GET", "/__fake/compute/settings",
                   [ctx](const Request&) -> std::optional<Reply> {
                     std::lock_guard lock(ctx->mu);
                     return Reply::JSON(200, SettingsJson(*ctx));
                   });
  state.AddControl("PUT", "/__fake/compute/settings",
                   [ctx](const Request& r) -> std::optional<Reply> {
                     const std::string path = r.path;
                     auto body = r.JsonBody();
                     if (!body || !body->is_object()) return BadBody(path);
                     Fields f(*body);
                     auto reads = f.Int("readsPerTransition");
                     if (reads && *reads < 0) f.Fail("readsPerTransition", "must not be negative");
                     if (!f.ok()) return f.Problem(path);
                     std::lock_guard lock(ctx->mu);
                     if (reads) ctx->reads_per_step = static_cast<int>(*reads);
                     return Reply::JSON(200, SettingsJson(*ctx));
                   });
  state.AddControl(
      "POST", "/__fake/compute/instance-outcomes", [ctx](const Request& r) -> std::optional<Reply> {
        const std::string path = r.path;
        auto body = r.JsonBody();
        if (!body || !body->is_object()) return BadBody(path);
        Fields f(*body);
        const std::string outcome = f.String("outcome").value_or("");
        auto reason = f.String("stateReason");
        const long long times = f.Int("times").value_or(1);
        if (outcome != "error" && outcome != "stuck")
          f.Fail("outcome", "must be \"error\" or \"stuck\"");
        if (times < 1) f.Fail("times", "must be at least 1");
        if (!f.ok()) return f.Problem(path);
        std::lock_guard lock(ctx->mu);
        for (long long i = 0; i < times; ++i) {
          ctx->outcomes.push_back(InstanceOutcome{outcome == "stuck", reason.value_or("")});
        }
        return Reply::JSON(201, *body);
      });
  state.AddControl("DELETE", "/__fake/compute/instance-outcomes",
                   [ctx](const Request&) -> std::optional<Reply> {
                     std::lock_guard lock(ctx->mu);
                     ctx->outcomes.clear();
                     return Reply::NoContent();
                   });
  state.AddControl(
      "POST", "/__fake/compute/images", [ctx](const Request& r) -> std::optional<Reply> {
        const std::string path = r.path;
        auto body = r.JsonBody();
        if (!body || !body->is_object()) return BadBody(path);
        if (body->contains("id") &&
            (!(*body)["id"].is_string() ||
             (*body)["id"].get<std::string>().find('/') != std::string::npos)) {
          return ProblemReply(400, "INVALID_ARGUMENT", "id must be a string without \"/\"", path);
        }
        if (body->contains("projectId") && !(*body)["projectId"].is_string()) {
          return ProblemReply(400, "INVALID_ARGUMENT", "projectId must be a string", path);
        }
        Json image = CompleteImage(*body);
        std::lock_guard lock(ctx->mu);
        ctx->store.Put(ProjectPath(image["projectId"].get<std::string>(), "images/") +
                           image["id"].get<std::string>(),
                       image);
        return Reply::JSON(201, image);
      });
}

}  // namespace
}  // namespace compute

void InstallCompute(FakePlatform::State& state) {
  auto ctx = std::make_shared<compute::Context>(state.store);
  compute::SeedCatalog(state.store);
  compute::InstallInstances(state, ctx);
  compute::InstallCatalog(state, ctx);
  compute::InstallKeys(state, ctx);
  compute::InstallVolumes(state, ctx);
  compute::InstallControl(state, ctx);
  std::lock_guard lock(state.mu);
  state.reset_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->Reset();
  });
  state.replay_clear_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->replays.Clear();
  });
}

}  // namespace fakeapi
