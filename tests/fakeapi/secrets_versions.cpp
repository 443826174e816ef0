// A secret's versions (the value is taken, measured and dropped: the fake
// keeps no value) and its rotation schedule.
#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fakeapi/secrets_context.h"

namespace fakeapi::secrets {
namespace {

// Counted in bytes and inclusive: a value of 65536 is accepted, one of 65537 refused.
constexpr std::size_t kMaxValueBytes = 65536;

// `stages` without `label`.
Json Without(const Json& stages, std::string_view label) {
  Json out = Json::array();
  for (const auto& s : stages) {
    if (s != label) out.push_back(s);
  }
  return out;
}

bool Has(const Json& stages, std::string_view label) {
  return std::any_of(stages.begin(), stages.end(), [&](const Json& s) { return s == label; });
}

// A new CURRENT makes the current one PREVIOUS (and the previous one
// unlabelled); a new PENDING takes the label from the pending one.
void MoveLabels(const Shared& ctx, const std::string& versions, const std::string& stage) {
  // Take three CURRENT values put in a row. After the second, v1 is PREVIOUS; after the third, v2
  // is PREVIOUS and v1 has no label, which is what lets DeleteVersion remove it. A PENDING label
  // survives a new CURRENT.
  for (Json v : ctx->store.List(versions)) {
    Json stages = v.value("versionStages", Json::array());
    if (stage == "CURRENT") {
      // PREVIOUS has to go before CURRENT is turned into it; the other way round, the label just
      // given would be stripped again.
      if (Has(stages, "PREVIOUS")) stages = Without(stages, "PREVIOUS");
      if (Has(stages, "CURRENT")) {
        stages = Without(stages, "CURRENT");
        stages.push_back("PREVIOUS");
      }
    } else {
      stages = Without(stages, stage);
    }
    // Versions whose labels did not move are not written again.
    if (stages == v["versionStages"]) continue;
    v["versionStages"] = stages;
    ctx->store.Replace(versions + "/" + v["id"].get<std::string>(), v);
  }
}

// The checks go from the secret to the body, its members and then the value itself. Labels move
// only when all have passed, so a refused value leaves the existing versions as they were.
Reply PutValue(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string secret_path = SecretPath(r.vars.at("projectId"), r.vars.at("secretId"));
  if (!ctx->store.Get(secret_path)) return NotFound(path, "secret");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto value = f.String("secretString");
  auto kind = f.String("valueKind");
  auto stage = f.String("versionStage");
  // Runs only while no problem is noted, so a `secretString` already refused is not also reported
  // as missing. Past the ok() check below, `value` is therefore known to be set and can be
  // dereferenced.
  if (f.ok() && !value) f.Fail("secretString", "is required");
  if (kind && *kind != "string" && *kind != "key_value_json") f.Fail("valueKind", "must be string or key_value_json");
  if (stage && *stage != "CURRENT" && *stage != "PENDING") f.Fail("versionStage", "must be CURRENT or PENDING");
  if (!f.ok()) return f.Problem(path);
  if (value->empty()) return ProblemReply(400, "INVALID_ARGUMENT", "secretString must not be empty", path);
  if (value->size() > kMaxValueBytes) {
    return ProblemReply(400, "VALUE_TOO_LARGE", "the value is over 64 KiB; use object storage", path);
  }
  const std::string value_kind = kind.value_or("string");
  if (value_kind == "key_value_json") {
    // With exceptions off, bad JSON gives a discarded value, which is_object() turns down along
    // with arrays and scalars: `{}` passes, `[1]` does not.
    const Json parsed = Json::parse(*value, nullptr, /*allow_exceptions=*/false);
    // The detail never quotes the value.
    if (!parsed.is_object()) {
      return ProblemReply(400, "INVALID_VALUE", "a key_value_json value must be one JSON object", path);
    }
  }
  const std::string new_stage = stage.value_or("CURRENT");
  const std::string versions = secret_path + "/versions";
  // This must come before the Put below. Once stored, the new version would be in the list too,
  // and a new CURRENT would be turned into PREVIOUS.
  MoveLabels(ctx, versions, new_stage);
  const std::string id = NewID("sv-");
  Json version = {{"createdAt", Now()},
                  {"createdBy", kCaller},
                  {"id", id},
                  {"secretId", r.vars.at("secretId")},
                  {"valueBytes", value->size()},
                  {"valueKind", value_kind},
                  {"versionStages", Json::array({new_stage})}};
  ctx->store.Put(versions + "/" + id, version);
  return Reply::JSON(201, version);
}

Reply GetVersion(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto version = ctx->store.Get(path);
  if (!version) return NotFound(path, "secret version");
  return Reply::JSON(200, *version);
}

// Only a version without a stage label goes.
Reply DeleteVersion(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto version = ctx->store.Get(path);
  if (!version) return NotFound(path, "secret version");
  // PREVIOUS and PENDING hold a version just as CURRENT does. One with no `versionStages` member
  // counts as unlabelled.
  if (!version->value("versionStages", Json::array()).empty()) {
    return ProblemReply(409, "VERSION_IN_USE", "the version still carries a stage label", path);
  }
  ctx->store.Delete(path);
  return Reply::NoContent();
}

// Counts runs of non-blank characters: `0 3 * * 1` gives 5 and an empty string 0. What the fields
// contain is not looked at.
std::size_t CronFields(const std::string& cron) {
  std::istringstream in(cron);
  std::size_t n = 0;
  for (std::string field; in >> field;) ++n;
  return n;
}

Reply PutRotation(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string secret_path = SecretPath(r.vars.at("projectId"), r.vars.at("secretId"));
  if (!ctx->store.Get(secret_path)) return NotFound(path, "secret");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string type = f.Required("rotationType");
  const std::string target = f.Required("rotationTarget");
  const std::string cron = f.Required("scheduleCron");
  auto window = f.Int("rotationWindowHours");
  auto enabled = f.Bool("enabled");
  if (f.ok() && type != "iam_access_key" && type != "s3_access_key" && type != "db_master") {
    f.Fail("rotationType", "must be iam_access_key, s3_access_key or db_master");
  }
  if (f.ok() && CronFields(cron) != 5) f.Fail("scheduleCron", "must have five fields");
  if (window && (*window < 1 || *window > 168)) f.Fail("rotationWindowHours", "must be between 1 and 168");
  if (!f.ok()) return f.Problem(path);
  const auto prior = ctx->store.Get(path);
  // The id and creation time carry over from an existing schedule, so a repeated put changes the
  // schedule without giving it a new identity.
  Json schedule = prior.value_or(Json{{"createdAt", Now()}, {"id", NewID("rot-")}});
  // An omitted optional member keeps its earlier value and gets a default only when there is none.
  // A window of 12 stays 12 when the next put leaves it out, while a first put without one stores
  // 6.
  schedule["enabled"] = enabled.value_or(prior ? prior->value("enabled", true) : true);
  schedule["rotationType"] = type;
  schedule["rotationTarget"] = target;
  schedule["rotationWindowHours"] = window.value_or(prior ? prior->value("rotationWindowHours", 6LL) : 6LL);
  schedule["scheduleCron"] = cron;
  schedule["secretId"] = r.vars.at("secretId");
  // One day from now whatever `scheduleCron` says, since the cron text is stored but not
  // evaluated.
  schedule["nextRotationAt"] = FromNow(86400);
  schedule["updatedAt"] = Now();
  // A put that gets this far uses up at most one queued rewrite, oldest first. It is merged last,
  // so its members win over those set above, and they skip the checks made on the request.
  if (!ctx->rotation_rewrites.empty()) {
    schedule.update(ctx->rotation_rewrites.front());
    ctx->rotation_rewrites.pop_front();
  }
  ctx->store.Put(path, schedule);
  return Reply::JSON(200, schedule);
}

Reply GetRotation(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto schedule = ctx->store.Get(path);
  if (!schedule) return NotFound(path, "rotation schedule");
  return Reply::JSON(200, *schedule);
}

// Delete's result tells whether a schedule was there, so a second DELETE gets 404. A later put
// starts afresh, with a new id and the defaults.
Reply DeleteRotation(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  if (!ctx->store.Delete(path)) return NotFound(path, "rotation schedule");
  return Reply::NoContent();
}

}  // namespace

// A version is created through `/value` but read and deleted under `/versions/{versionId}`, so a
// client needs the id from the 201 answer.
void InstallVersionRoutes(FakePlatform::State& state, const Shared& ctx) {
  constexpr const char* kValue = "/v1/projects/{projectId}/secrets/{secretId}/value";
  constexpr const char* kVersion = "/v1/projects/{projectId}/secrets/{secretId}/versions/{versionId}";
  constexpr const char* kRotation = "/v1/projects/{projectId}/secrets/{secretId}/rotation";
  state.AddBuiltin("POST", kValue, Guard(ctx, [ctx](const Request& r) { return PutValue(ctx, r); }));
  state.AddBuiltin("GET", kVersion, Guard(ctx, [ctx](const Request& r) { return GetVersion(ctx, r); }));
  state.AddBuiltin("DELETE", kVersion, Guard(ctx, [ctx](const Request& r) { return DeleteVersion(ctx, r); }));
  state.AddBuiltin("POST", kRotation, Guard(ctx, [ctx](const Request& r) { return PutRotation(ctx, r); }));
  state.AddBuiltin("GET", kRotation, Guard(ctx, [ctx](const Request& r) { return GetRotation(ctx, r); }));
  state.AddBuiltin("DELETE", kRotation, Guard(ctx, [ctx](const Request& r) { return DeleteRotation(ctx, r); }));
  // {"scheduleCron": ..., "rotationTarget": ...}: the next rotation put
  // stores and answers these members in place of the ones it was sent.
  state.AddControl("POST", "/__fake/secrets/rotation-rewrites", [ctx](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    if (!body || !body->is_object()) return BadBody(r.path);
    // This handler is not wrapped in Guard, so it takes the lock itself; PutRotation pops the same
    // queue.
    std::lock_guard lock(ctx->mu);
    ctx->rotation_rewrites.push_back(*body);
    return Reply::JSON(201, *body);
  });
}

}  // namespace fakeapi::secrets
