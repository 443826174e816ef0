// Manual snapshots of database instances: taken over reads ("creating",
// then "available" or "failed"), deleted over reads ("deleting", then gone).
#include <optional>
#include <string>

#include "tests/fakeapi/database_context.h"

namespace fakeapi::database {
namespace {

// Checks run in a fixed order: the body, then the instance, its status, and the name. A queued
// failure reason is taken only after all of them pass, so a refused create leaves the queue
// untouched.
Reply CreateSnapshot(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string instance_id = f.Required("dbInstanceId");
  auto tags = f.Tags("tags");
  if (!f.ok()) return f.Problem(path);
  const std::string project = r.vars.at("projectId");
  // The instance is looked up under the project of the request, so an identifier from another
  // project answers 404.
  auto instance = ctx->Read(CollectionPath(project, "instances") + "/" + instance_id);
  if (!instance) return NotFound(path, "instance " + instance_id);
  // An instance without a status member reads as an empty text here and is refused like one in any
  // other state.
  if (instance->value("status", "") != "available") {
    return ProblemReply(409, "INVALID_STATE", "the instance is " + instance->value("status", ""), path);
  }
  // The path is the project's snapshot collection, so names are unique per project. Status plays
  // no part: a failed snapshot holds its name for as long as it is stored.
  if (!ctx->store.FindBy(path, "name", name).empty()) {
    return ProblemReply(409, "ALREADY_EXISTS", "a snapshot named " + name + " exists in the project", path);
  }
  const std::string id = NewID("snap-");
  // The instance's settings are written into the snapshot itself, with a default for each one the
  // instance lacks, so the record does not depend on later changes to the instance. snapshotTime
  // stays null until the walk ends in "available".
  Json snapshot = {{"allocatedStorage", instance->value("allocatedStorage", 0)},
                   {"arn", Arn(project, "snapshot", id)},
                   {"availabilityZone", instance->value("availabilityZone", "")},
                   {"createdAt", Now()},
                   {"createdBy", kCaller},
                   {"dbInstanceId", instance_id},
                   {"dbInstanceName", instance->value("name", "")},
                   {"dbParameterGroupName", instance->value("dbParameterGroupName", "")},
                   {"dbSubnetGroupName", instance->value("dbSubnetGroupName", "")},
                   {"engine", instance->value("engine", "postgres")},
                   {"engineVersion", instance->value("engineVersion", "")},
                   {"id", id},
                   {"instanceClass", instance->value("instanceClass", "")},
                   {"masterUsername", instance->value("masterUsername", "")},
                   {"name", name},
                   {"projectId", project},
                   {"snapshotTime", nullptr},
                   {"status", "creating"},
                   {"storageClass", instance->value("storageClass", "")},
                   {"storageEncrypted", instance->value("storageEncrypted", true)},
                   {"tags", tags.value_or(Json::object())},
                   {"type", "manual"},
                   {"updatedAt", Now()},
                   {"vpcId", "vpc-fake"}};
  const std::string at = path + "/" + id;
  ctx->store.Put(at, snapshot);
  Walk walk;
  walk.steps = {{{"status", "creating"}}};
  // Each create uses up one reason, oldest first. With "a" and "b" queued, the first snapshot ends
  // failed with "a", the second with "b", and the third becomes available.
  if (!ctx->snapshot_failures.empty()) {
    walk.end = {{"status", "failed"}, {"statusReason", ctx->snapshot_failures.front()}};
    ctx->snapshot_failures.pop_front();
  } else {
    // Now() is evaluated while the create is handled, so snapshotTime tells when the request came,
    // not when the walk reached its end.
    walk.end = {{"status", "available"}, {"snapshotTime", Now()}};
  }
  ctx->Begin(at, std::move(walk));
  return Reply::JSON(202, *ctx->store.Get(at));
}

Reply DescribeSnapshot(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto snapshot = ctx->Read(path);
  if (!snapshot) return NotFound(path, "snapshot");
  return Reply::JSON(200, *snapshot);
}

// The status is not looked at, so a snapshot that is still "creating" or has "failed" can be
// deleted too.
Reply DeleteSnapshot(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto snapshot = ctx->Read(path);
  if (!snapshot) return NotFound(path, "snapshot");
  Walk walk;
  walk.steps = {{{"status", "deleting"}}};
  // A null end, in place of an object of members to set, is what makes the snapshot vanish after
  // "deleting".
  walk.end = nullptr;
  ctx->Begin(path, std::move(walk));
  return Reply::JSON(202, *ctx->store.Get(path));
}

}  // namespace

void InstallSnapshots(FakePlatform::State& state, const Shared& ctx) {
  constexpr const char* kSnapshots = "/v1/projects/{projectId}/db/snapshots";
  constexpr const char* kSnapshot = "/v1/projects/{projectId}/db/snapshots/{id}";
  state.AddBuiltin("POST", kSnapshots, Guard(ctx, [ctx](const Request& r) { return CreateSnapshot(ctx, r); }));
  state.AddBuiltin("GET", kSnapshot, Guard(ctx, [ctx](const Request& r) { return DescribeSnapshot(ctx, r); }));
  state.AddBuiltin("DELETE", kSnapshot, Guard(ctx, [ctx](const Request& r) { return DeleteSnapshot(ctx, r); }));
  // The next created snapshot ends "failed" with this reason.
  state.AddControl("POST", "/__fake/db/snapshot-failures", [ctx](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    if (!body || !body->is_object() || !body->contains("statusReason")) return BadBody(r.path);
    // This handler is not wrapped in Guard as the three above are, so it takes the context's lock
    // itself before it touches the queue that CreateSnapshot pops from.
    std::lock_guard lock(ctx->mu);
    ctx->snapshot_failures.push_back(body->value("statusReason", ""));
    return Reply::JSON(201, *body);
  });
}

}  // namespace fakeapi::database
