// Database instances: create, modify and delete walk the instance through
// its statuses over reads.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tests/fakeapi/database_context.h"

namespace fakeapi::database {
namespace {

// The engine versions the fake knows, each major's latest last.
constexpr std::array<std::string_view, 4> kVersions = {"16.2", "16.4", "17.1", "17.2"};

// "16.4" gives "16". Without a dot, find returns npos and substr keeps the whole text, so "17"
// gives "17".
std::string MajorOf(std::string_view v) { return std::string(v.substr(0, v.find('.'))); }

}  // namespace

std::optional<std::string> ResolveVersion(const std::string& version) {
  std::optional<std::string> found;
  // Runs to the end instead of stopping at the first match, so the last match wins: "16" meets
  // 16.2, then 16.4, and yields "16.4". This relies on the order of `kVersions`. "16.2" matches
  // only itself, while "16.3", "18" and "" match nothing.
  for (auto v : kVersions) {
    if (v == version || (version.find('.') == std::string::npos && MajorOf(v) == version)) found = std::string(v);
  }
  return found;
}

namespace {

std::optional<std::string> Resolve(const std::string& version) { return ResolveVersion(version); }

// Gives security groups and extensions one fixed order, whatever order the request used.
std::vector<std::string> SortedDatabaseInstances(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The members a modify applies later, when the instance restarts.
constexpr std::array<const char*, 5> kDisruptive = {"instanceClass", "allocatedStorage", "multiAZ", "engineVersion",
                                                    "maxAllocatedStorage"};

Reply CreateInstance(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string engine = f.Required("engine");
  const std::string version = f.Required("engineVersion");
  const std::string instance_class = f.Required("instanceClass");
  const std::string username = f.Required("masterUsername");
  const std::string subnet_group = f.Required("dbSubnetGroupName");
  auto storage = f.Int("allocatedStorage");
  // Used only for the length check below; the password is not copied into the stored instance,
  // whose replies carry `masterUserSecret` instead.
  auto password = f.String("masterUserPassword");
  if (f.ok() && engine != "postgres") f.Fail("engine", "must be postgres");
  if (f.ok() && !storage) f.Fail("allocatedStorage", "is required");
  // Runs even when an earlier field failed; the result is dereferenced only after the return on
  // `!f.ok()`, which also covers a version that did not resolve. The same return protects
  // `*storage`.
  const std::optional<std::string> resolved = Resolve(version);
  if (f.ok() && !resolved) f.Fail("engineVersion", "is not a published engine version");
  if (f.ok() && password && password->size() < 8) f.Fail("masterUserPassword", "must be 8 to 128 characters");
  if (!f.ok()) return f.Problem(path);
  const std::string project = r.vars.at("projectId");
  // Instances are stored under a generated identifier, so a duplicate name has to be searched for
  // among the project's instances.
  if (!ctx->store.FindBy(path, "name", name).empty()) {
    return ProblemReply(409, "ALREADY_EXISTS", "an instance named " + name + " exists in the project", path);
  }
  const std::string id = NewID("db-");
  const bool multi_az = body->value("multiAZ", false);
  // Optional settings fall back to a default when not sent. The default parameter group follows
  // the resolved version: "16" resolves to "16.4" and gives "default.postgres16". There is no
  // `endpoint` yet; the walk adds it when the instance becomes available.
  Json instance = {
      {"allocatedStorage", *storage},
      {"arn", Arn(project, "db-instance", id)},
      {"autoMinorVersionUpgrade", body->value("autoMinorVersionUpgrade", true)},
      {"availabilityZone", body->value("availabilityZone", std::string(kRegion) + "a")},
      {"backupRetentionPeriod", body->value("backupRetentionPeriod", 7)},
      {"createdAt", Now()},
      {"createdBy", kCaller},
      {"dbParameterGroupName", body->value("dbParameterGroupName", "default.postgres" + MajorOf(*resolved))},
      {"dbSubnetGroupName", subnet_group},
      {"deletionProtection", body->value("deletionProtection", false)},
      {"engine", engine},
      {"engineVersion", *resolved},
      {"extensions", SortedDatabaseInstances(body->value("extensions", std::vector<std::string>{}))},
      {"id", id},
      {"instanceClass", instance_class},
      {"masterUserSecret",
       {{"secretArn", "arn:velmora:secrets:" + std::string(kRegion) + ":" + project + ":secret/db-" + name}, {"status", "active"}}},
      {"masterUsername", username},
      {"multiAZ", multi_az},
      {"name", name},
      {"pendingMaintenanceActions", Json::array()},
      {"pendingModifiedValues", Json::object()},
      {"preferredBackupWindow", body->value("preferredBackupWindow", "03:00-04:00")},
      {"preferredMaintenanceWindow", body->value("preferredMaintenanceWindow", "sun:05:00-sun:06:00")},
      {"projectId", project},
      {"publiclyAccessible", body->value("publiclyAccessible", false)},
      {"status", "creating"},
      {"storageClass", body->value("storageClass", "standard")},
      {"storageEncrypted", true},
      {"tags", body->value("tags", Json::object())},
      {"updatedAt", Now()},
      {"vpcSecurityGroupIds", SortedDatabaseInstances(body->value("vpcSecurityGroupIds", std::vector<std::string>{}))},
  };
  // Copied only when sent, so an instance without a storage limit lacks the member instead of
  // showing null.
  if (body->contains("maxAllocatedStorage")) instance["maxAllocatedStorage"] = (*body)["maxAllocatedStorage"];
  if (multi_az) instance["secondaryAvailabilityZone"] = std::string(kRegion) + "b";
  const std::string at = path + "/" + id;
  // The object must be in the store before Begin starts its walk and before the Get below is
  // dereferenced.
  ctx->store.Put(at, instance);
  Walk walk;
  walk.steps = {{{"status", "creating"}}};
  // Each queued reason fails one create, oldest first. The failed instance never receives an
  // endpoint.
  if (!ctx->failures.empty()) {
    walk.end = {{"status", "failed"}, {"statusReason", ctx->failures.front()}};
    ctx->failures.pop_front();
  } else {
    walk.end = {{"status", "available"},
                {"endpoint", {{"address", id + ".db." + kRegion + ".velmora.test"}, {"ip", "10.0.8.10"}, {"port", 5432}}}};
  }
  ctx->Begin(at, std::move(walk));
  return Reply::JSON(202, *ctx->store.Get(at));
}

Reply GetInstance(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  // Polling drives the walk: repeated GETs take the instance from "creating" to its end, and a
  // deleted one to the 404 below.
  auto instance = ctx->Read(path);
  if (!instance) return NotFound(path, "instance");
  return Reply::JSON(200, *instance);
}

Reply ModifyInstance(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto instance = ctx->Read(path);
  if (!instance) return NotFound(path, "instance");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  const std::string status = instance->value("status", "");
  // An instance that is creating, modifying, deleting or failed cannot be changed.
  if (status != "available" && status != "storage-full") {
    return ProblemReply(409, "INVALID_STATE", "the instance is " + status, path);
  }
  // Settings are split in two: `now` is merged into the instance at once, while `later` collects
  // those in `kDisruptive` and goes to `pendingModifiedValues`.
  Json now = Json::object();
  Json later = Json::object();
  for (const auto& [key, value] : body->items()) {
    // This is an instruction for the request, not a setting, and must not end up in the stored
    // instance.
    if (key == "applyImmediately") continue;
    if (key == "engineVersion") {
      // A value that is not a string is turned into "", which matches no version and so gets the
      // same 400.
      auto resolved = Resolve(value.is_string() ? value.get<std::string>() : "");
      if (!resolved) return ProblemReply(400, "INVALID_ARGUMENT", "engineVersion is not published", path);
      // From 16.2, a request for "16" resolves to "16.4" and passes; "17" resolves to "17.2" and
      // is refused.
      if (MajorOf(*resolved) != MajorOf(instance->value("engineVersion", ""))) {
        return ProblemReply(400, "MAJOR_VERSION_CHANGE", "a major version change needs a blue/green deployment", path);
      }
      later[key] = *resolved;
      // Skips the general handling below, which would overwrite the resolved "16.4" with the "16"
      // that was sent.
      continue;
    }
    const bool disruptive = std::find_if(kDisruptive.begin(), kDisruptive.end(),
                                         [&](const char* d) { return key == d; }) != kDisruptive.end();
    Json v = value;
    if ((key == "vpcSecurityGroupIds" || key == "extensions") && v.is_array()) {
      v = SortedDatabaseInstances(v.get<std::vector<std::string>>());
    }
    (disruptive ? later : now)[key] = v;
  }
  if (now.contains("tags")) (*instance)["tags"] = Json::object();  // a sent map replaces the whole map
  // Merge patch rules apply: a null value removes the member from the instance, and nested objects
  // are merged member by member. That merging is why the tags were emptied first.
  instance->merge_patch(now);
  // Set again because merge_patch drops null entries inside the map; this leaves the tags exactly
  // as sent.
  if (now.contains("tags")) (*instance)["tags"] = now["tags"];
  // With nothing disruptive there is no walk, and the status stays as it was.
  if (later.empty()) {
    (*instance)["updatedAt"] = Now();
    ctx->store.Replace(path, *instance);
    return Reply::JSON(202, *instance);
  }
  (*instance)["pendingModifiedValues"] = later;
  (*instance)["updatedAt"] = Now();
  ctx->store.Replace(path, *instance);
  // Without this flag the values stay in `pendingModifiedValues` and the status does not change.
  if (body->value("applyImmediately", false)) {
    Json cleared = Json::object();
    // The end is merged into the instance, so an empty object would leave the pending values in
    // place. Each is named with null to remove it: a pending `instanceClass` gives
    // {"instanceClass": null}.
    for (const auto& [key, value] : later.items()) cleared[key] = nullptr;
    Json end = later;
    end["pendingModifiedValues"] = cleared;
    end["status"] = "available";
    // Uses the requested `multiAZ` if there is one, otherwise the current value, so a change of
    // storage alone keeps the second zone of an instance that has one.
    if (later.value("multiAZ", instance->value("multiAZ", false))) {
      end["secondaryAvailabilityZone"] = std::string(kRegion) + "b";
    } else {
      end["secondaryAvailabilityZone"] = nullptr;
    }
    Walk walk;
    walk.steps = {{{"status", "modifying"}}};
    walk.end = end;
    ctx->Begin(path, std::move(walk));
    (*instance)["status"] = "modifying";
  }
  // This is the local copy, not a fresh read, which is why its status was set to "modifying" by
  // hand after Begin.
  return Reply::JSON(202, *instance);
}

Reply DeleteInstance(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto instance = ctx->Read(path);
  if (!instance) return NotFound(path, "instance");
  // Protection can be lifted by a modify, which applies `deletionProtection` at once because it is
  // not in `kDisruptive`.
  if (instance->value("deletionProtection", false)) {
    return ProblemReply(409, "DELETION_PROTECTED", "the instance has deletion protection on", path);
  }
  Walk walk;
  walk.steps = {{{"status", "deleting"}}};
  // Null instead of members to merge: the instance disappears after the "deleting" step.
  walk.end = nullptr;
  ctx->Begin(path, std::move(walk));
  return Reply::JSON(202, *ctx->store.Get(path));
}

}  // namespace

void InstallInstances(FakePlatform::State& state, const Shared& ctx) {
  constexpr const char* kInstances = "/v1/projects/{projectId}/db/instances";
  constexpr const char* kInstance = "/v1/projects/{projectId}/db/instances/{id}";
  state.AddBuiltin("POST", kInstances, Guard(ctx, [ctx](const Request& r) { return CreateInstance(ctx, r); }));
  state.AddBuiltin("GET", kInstance, Guard(ctx, [ctx](const Request& r) { return GetInstance(ctx, r); }));
  state.AddBuiltin("PATCH", kInstance, Guard(ctx, [ctx](const Request& r) { return ModifyInstance(ctx, r); }));
  state.AddBuiltin("DELETE", kInstance, Guard(ctx, [ctx](const Request& r) { return DeleteInstance(ctx, r); }));
  // The next created instance ends "failed" with this reason.
  state.AddControl("POST", "/__fake/db/instance-failures", [ctx](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    if (!body || !body->is_object() || !body->contains("statusReason")) return BadBody(r.path);
    // Control handlers run without Guard, so the queue shared with CreateInstance is locked here.
    std::lock_guard lock(ctx->mu);
    ctx->failures.push_back(body->value("statusReason", ""));
    return Reply::JSON(201, *body);
  });
}

}  // namespace fakeapi::database
