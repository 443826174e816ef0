// The managed services' install-wide switches, with the platform's
// refusals: a service tenants still use, or one an enabled service
// requires, is not switched off; one whose prerequisite is off is not
// switched on.
#include "base/text.h"
#include "tests/fakeapi/platform_context.h"

namespace fakeapi::platform {
namespace {

std::string ServicePath(const std::string& key) { return std::string(kServices) + "/" + key; }

// The `code` tells the refusals apart, as they share status 409.
Reply Conflict(const std::string& path, std::string_view code, const std::string& detail) {
  return ProblemReply(409, code, detail, path);
}

// Checks run from the record to the request to the service's fixed traits, and last to the change
// itself. The record is stored only after the last of them, so a refusal leaves the service as it
// was.
Reply UpdateService(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string key = r.vars.at("key");
  auto service = ctx->store.Get(ServicePath(key));
  if (!service) return NotFound(path, "service " + key);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto enabled = f.Bool("enabled");
  if (f.ok() && !enabled) f.Fail("enabled", "is required");
  if (!f.ok()) return f.Problem(path);
  if (!service->value("available", false)) {
    return Conflict(path, "SERVICE_UNAVAILABLE", key + " is not offered by this install");
  }
  if (!service->value("switchable", false)) {
    return Conflict(path, "SERVICE_NOT_SWITCHABLE", key + " cannot be switched by an operator");
  }
  // The two refusals below apply only to a real change from on to off. Switching off a service
  // that is already off passes and just renews its reason and time stamp.
  if (!*enabled && service->value("enabled", false)) {
    if (ctx->services_in_use.count(key) > 0) {
      return Conflict(path, "SERVICE_IN_USE", "tenants still have live " + key + " resources");
    }
    // Services that are off do not hold their prerequisites. With the seeds, s3 cannot go off
    // while db is on; once db is off, it can.
    for (const auto& other : ctx->store.List(kServices)) {
      if (!other.value("enabled", false)) continue;
      for (const auto& required : other.value("requires", Json::array())) {
        if (required == key) {
          return Conflict(path, "SERVICE_REQUIRED_BY",
                          key + " is required by " + other.value("key", "") + ", which is enabled");
        }
      }
    }
  }
  // The mirror case, from off to on: each prerequisite must exist and be on. With db and s3 both
  // off, turning db on fails and names s3, so s3 has to come first.
  if (*enabled && !service->value("enabled", false)) {
    for (const auto& required : service->value("requires", Json::array())) {
      auto prerequisite = ctx->store.Get(ServicePath(required.get<std::string>()));
      if (!prerequisite || !prerequisite->value("enabled", false)) {
        return Conflict(path, "SERVICE_REQUIRES", key + " requires " + required.get<std::string>() + ", which is off");
      }
    }
  }
  (*service)["enabled"] = *enabled;
  // `reason` explains why a service is off, so it must not outlive the switch to on.
  if (*enabled) {
    service->erase("reason");
  } else {
    (*service)["reason"] = "switched off by the operator";
  }
  (*service)["updatedAt"] = Now();
  (*service)["updatedBy"] = kCaller;
  ctx->store.Replace(ServicePath(key), *service);
  return Reply::JSON(200, *service);
}

}  // namespace

void InstallServices(FakePlatform::State& state, const Shared& ctx) {
  state.AddBuiltin("GET", "/v1/admin/services/{key}", Guard(ctx, [ctx](const Request& r) {
                     auto service = ctx->store.Get(ServicePath(r.vars.at("key")));
                     if (!service) return NotFound(NormalizePath(r.path), "service " + r.vars.at("key"));
                     return Reply::JSON(200, *service);
                   }));
  state.AddBuiltin("PATCH", "/v1/admin/services/{key}",
                   Guard(ctx, [ctx](const Request& r) { return UpdateService(ctx, r); }));
  // Not wrapped in Guard, so the handler locks the context itself before it touches the set.
  state.AddControl("PUT", "/__fake/platform/services-in-use", [ctx](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    if (!body || !body->is_object()) return BadBody(r.path);
    Fields f(*body);
    auto keys = f.Strings("keys");
    if (f.ok() && !keys) f.Fail("keys", "is required");
    if (!f.ok()) return f.Problem(r.path);
    std::lock_guard lock(ctx->mu);
    // Replaces the whole set, so an empty list clears it. Keys are not checked against the
    // catalog.
    ctx->services_in_use = std::set<std::string>(keys->begin(), keys->end());
    return Reply::JSON(200, *body);
  });
}

}  // namespace fakeapi::platform
