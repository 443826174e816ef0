#include "tests/fakeapi/platform.h"

#include "base/crypto.h"
#include "base/text.h"
#include "base/timefmt.h"
#include "tests/fakeapi/platform_context.h"

namespace fakeapi {
namespace platform {

void Context::Reset() {
  replays.Clear();
  services_in_use.clear();
  usage.clear();
  SeedCatalog(store);
}

Handler Guard(const Shared& ctx, Body body) {
  return [ctx, body = std::move(body)](const Request& r) -> std::optional<Reply> {
    std::lock_guard lock(ctx->mu);
    const std::string key = r.method == "POST" ? r.Header("Idempotency-Key") : "";
    const std::string path = NormalizePath(r.path);
    if (auto replay = ctx->replays.Find(key, path)) return replay;
    Reply reply;
    try {
      reply = body(r);
    } catch (const Json::exception& e) {
      return ProblemReply(400, "INVALID_ARGUMENT", std::string("bad request body: ") + e.what(),
                          path);
    }
    if (reply.status >= 200 && reply.status < 300) ctx->replays.Record(key, path, reply);
    return reply;
  };
}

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

void Fields::Fail(const std::string& key, const std::string& message) {
  errors_.push_back({{"field", key}, {"message", message}});
}

Reply Fields::Problem(const std::string& path) const {
  std::vector<std::string> parts;
  for (const auto& e : errors_) {
    parts.push_back(e["field"].get<std::string>() + " " + e["message"].get<std::string>());
  }
  return ProblemReply(400, "INVALID_ARGUMENT", base::Join(parts, "; "), path, {{"errors", errors_}});
}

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

std::string Now() {
  return base::FormatRFC3339(std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now()));
}

}  // namespace platform

void InstallPlatform(FakePlatform::State& state) {
  auto ctx = std::make_shared<platform::Context>(state.store);
  platform::SeedCatalog(state.store);
  platform::InstallTenancy(state, ctx);
  platform::InstallQuotas(state, ctx);
  platform::InstallServices(state, ctx);
  platform::InstallCatalog(state, ctx);
  std::lock_guard lock(state.mu);
  state.reset_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->Reset();
  });
}

}  // namespace fakeapi
