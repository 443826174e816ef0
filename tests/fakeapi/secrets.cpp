// Secrets: their metadata, kept in the object store under
// /v1/projects/{p}/secrets/{id}, with the versions and the rotation
// schedule below them (secrets_versions.cpp).
#include "tests/fakeapi/secrets.h"

#include <charconv>
#include <optional>
#include <string>

#include "tests/fakeapi/secrets_context.h"

namespace fakeapi {
namespace secrets {

// Also the stem of the version store keys. The version handlers need it because their own request
// path goes on past the secret, for example to `/value`.
std::string SecretPath(const std::string& project, const std::string& secret) {
  return "/v1/projects/" + project + "/secrets/" + secret;
}

namespace {

// The platform keeps neither an empty description nor an empty tag map.
void SetOrErase(Json& object, const char* key, const std::optional<std::string>& text) {
  // An absent member leaves the object alone and an empty one removes the key. So a PATCH with
  // `description` "" drops the description, while one without the member keeps it.
  if (!text) return;
  if (text->empty()) {
    object.erase(key);
  } else {
    object[key] = *text;
  }
}
void SetOrErase(Json& object, const char* key, const std::optional<Json>& map) {
  if (!map) return;
  if (map->empty()) {
    object.erase(key);
  } else {
    object[key] = *map;
  }
}

// Both bounds are allowed and an absent value passes. A bad one is only noted in `f`, so the
// caller must look at `f.ok()` before it uses `days`.
void CheckWindow(Fields& f, const std::optional<long long>& days) {
  if (days && (*days < 7 || *days > 30)) f.Fail("recoveryWindowDays", "must be between 7 and 30");
}

// `path` is the collection here, the parent under which the new id is stored. All checks come
// before the one Put, so a refused request leaves the store unchanged. Guard's lock covers the
// name lookup and the Put together, so two creates with one name cannot both pass.
Reply CreateSecret(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  auto description = f.String("description");
  auto days = f.Int("recoveryWindowDays");
  auto region = f.String("region");
  auto tags = f.Tags("tags");
  CheckWindow(f, days);
  if (!f.ok()) return f.Problem(path);
  const std::string project = r.vars.at("projectId");
  if (!ctx->store.FindBy(path, "name", name).empty()) {
    return ProblemReply(409, "ALREADY_EXISTS", "a secret named " + name + " exists in the project", path);
  }
  const std::string id = NewID("s-");
  // A missing and an empty region both fall back to kRegion. The arn and the `region` member take
  // the same value, so they agree.
  const std::string in_region = region && !region->empty() ? *region : kRegion;
  Json secret = {{"arn", "arn:velmora:secrets:" + in_region + ":" + project + ":secret/" + id},
                 {"createdAt", Now()},
                 {"createdBy", kCaller},
                 {"id", id},
                 {"name", name},
                 {"projectId", project},
                 {"recoveryWindowDays", days.value_or(30)},
                 {"region", in_region},
                 {"updatedAt", Now()}};
  SetOrErase(secret, "description", description);
  SetOrErase(secret, "tags", tags);
  ctx->store.Put(path + "/" + id, secret);
  return Reply::JSON(201, secret);
}

Reply GetSecret(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto secret = ctx->store.Get(path);
  if (!secret) return NotFound(path, "secret");
  return Reply::JSON(200, *secret);
}

// The lookup comes first, so an unknown secret gets 404 even when the body is bad. Only the
// description, the window and the tags are read; a `name` or `region` sent here changes nothing.
Reply UpdateSecret(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto secret = ctx->store.Get(path);
  if (!secret) return NotFound(path, "secret");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto description = f.String("description");
  auto days = f.Int("recoveryWindowDays");
  auto tags = f.Tags("tags");
  CheckWindow(f, days);
  if (!f.ok()) return f.Problem(path);
  SetOrErase(*secret, "description", description);
  SetOrErase(*secret, "tags", tags);
  if (days) (*secret)["recoveryWindowDays"] = *days;
  (*secret)["updatedAt"] = Now();
  ctx->store.Replace(path, *secret);
  return Reply::JSON(200, *secret);
}

// A soft delete: the answer shows when the secret will be purged; from then
// on the secret, its versions and its schedule read 404.
Reply DeleteSecret(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto secret = ctx->store.Get(path);
  if (!secret) return NotFound(path, "secret");
  long long days = secret->value("recoveryWindowDays", 30LL);
  if (const std::string asked = r.Param("recovery_window_days"); !asked.empty()) {
    long long n = 0;
    // from_chars stops at the first character that is not part of the number, so the comparison of
    // `end` is what refuses `7d`.
    const auto [end, err] = std::from_chars(asked.data(), asked.data() + asked.size(), n);
    if (err != std::errc() || end != asked.data() + asked.size() || n < 7 || n > 30) {
      return ProblemReply(400, "INVALID_ARGUMENT", "recovery_window_days must be between 7 and 30", path);
    }
    days = n;
  }
  (*secret)["deletionScheduledAt"] = FromNow(days * 86400);
  // The entry goes at once, without waiting for the window; the date is only in the answer. With 7
  // days it lies 604800 seconds ahead.
  ctx->store.Delete(path);
  return Reply::JSON(202, *secret);
}

}  // namespace

void InstallSecretRoutes(FakePlatform::State& state, const Shared& ctx) {
  constexpr const char* kSecrets = "/v1/projects/{projectId}/secrets";
  constexpr const char* kSecret = "/v1/projects/{projectId}/secrets/{secretId}";
  state.AddBuiltin("POST", kSecrets, Guard(ctx, [ctx](const Request& r) { return CreateSecret(ctx, r); }));
  state.AddBuiltin("GET", kSecret, Guard(ctx, [ctx](const Request& r) { return GetSecret(ctx, r); }));
  state.AddBuiltin("PATCH", kSecret, Guard(ctx, [ctx](const Request& r) { return UpdateSecret(ctx, r); }));
  state.AddBuiltin("DELETE", kSecret, Guard(ctx, [ctx](const Request& r) { return DeleteSecret(ctx, r); }));
}

}  // namespace secrets

void InstallSecrets(FakePlatform::State& state) {
  // The handlers and hooks hold this shared_ptr by value, which keeps the Context alive for them.
  // It refers to `state.store` without owning it, so the store must outlive them.
  auto ctx = std::make_shared<secrets::Context>(state.store);
  secrets::InstallSecretRoutes(state, ctx);
  secrets::InstallVersionRoutes(state, ctx);
  std::lock_guard lock(state.mu);
  state.reset_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->Reset();
  });
  // Unlike the reset hook above, this leaves queued rotation rewrites in place.
  state.replay_clear_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->replays.Clear();
  });
}

}  // namespace fakeapi
