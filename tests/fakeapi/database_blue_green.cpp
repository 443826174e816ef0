// Blue/green deployments of database instances: green is provisioned and
// replicates over reads, the switchover moves the instance to the target.
#include <optional>
#include <string>

#include "tests/fakeapi/database_context.h"

namespace fakeapi::database {
namespace {

// The host comes from the identifier and the region: "db-1" gives "db-1.db.region-1.velmora.test".
// Callers choose the address, so green and old endpoints differ in `ip`.
Json Endpoint(const std::string& id, const std::string& ip) {
  return {{"address", id + ".db." + std::string(kRegion) + ".velmora.test"}, {"ip", ip}, {"port", 5432}};
}

Reply CreateDeployment(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  const std::string project = r.vars.at("projectId");
  const std::string instance_id = r.vars.at("instanceId");
  // Goes through the instance's walk, not straight to the store, so the status checked next is the
  // one a GET would have shown.
  auto instance = ctx->Read(CollectionPath(project, "instances") + "/" + instance_id);
  if (!instance) return NotFound(path, "instance " + instance_id);
  if (instance->value("status", "") != "available") {
    return ProblemReply(409, "INVALID_STATE", "the instance is " + instance->value("status", ""), path);
  }
  Fields f(*body);
  auto target = f.Object("target");
  auto tags = f.Tags("tags");
  // Runs only while no field has failed, so a malformed target keeps its own message. An empty
  // object counts as missing, since a deployment without a change has no purpose.
  if (f.ok() && (!target || target->empty())) f.Fail("target", "must change at least one setting");
  if (!f.ok()) return f.Problem(path);
  // Works on a copy in which only the engine version is rewritten: a target of "17" is stored as
  // "17.2". The switchover later copies that exact version to the instance.
  Json resolved = *target;
  if (target->contains("engineVersion")) {
    auto v = ResolveVersion((*target)["engineVersion"].get<std::string>());
    if (!v) return ProblemReply(400, "INVALID_ARGUMENT", "target.engineVersion is not published", path);
    resolved["engineVersion"] = *v;
  }
  // One live deployment per instance. Only these three statuses count as ended; "available" and
  // "switchover-failed" still block a new create with a 409. The statuses come from the store as
  // last written, since List takes no part in the walks.
  for (const auto& existing : ctx->store.List(path)) {
    const std::string s = existing.value("status", "");
    if (s != "abandoned" && s != "rolled-back" && s != "switchover-completed") {
      return ProblemReply(409, "BLUE_GREEN_IN_PROGRESS", "the instance has a live deployment", path);
    }
  }
  const std::string id = NewID("bgd-");
  // Chosen before the walk is built, so the replicating step and the successful end name the same
  // green instance.
  const std::string green = NewID("db-");
  // Members that are still unknown are stored as null, so a client sees them from the first reply.
  // `greenInstanceId` is the exception: it is absent until the replicating step brings it.
  Json deployment = {{"applyImmediately", body->value("applyImmediately", false)},
                     {"arn", Arn(project, "blue-green-deployment", id)},
                     {"blueRetainedUntil", nullptr},
                     {"blueRetentionDays", body->value("blueRetentionDays", 7)},
                     {"createdAt", Now()},
                     {"createdBy", kCaller},
                     {"dbInstanceId", instance_id},
                     {"greenEndpoint", nullptr},
                     {"id", id},
                     {"oldEndpoint", nullptr},
                     {"preconditions", Json::array()},
                     {"projectId", project},
                     {"replicationLagBytes", nullptr},
                     {"status", "provisioning"},
                     {"statusReason", nullptr},
                     {"switchover", {{"completedAt", nullptr}, {"downtimeSeconds", nullptr}, {"startedAt", nullptr}}},
                     {"switchoverLagThresholdBytes", body->value("switchoverLagThresholdBytes", 16777216)},
                     {"tags", tags.value_or(Json::object())},
                     {"target", resolved},
                     {"updatedAt", Now()}};
  const std::string at = path + "/" + id;
  // Must come before Begin and the final Get: the walk works on the stored object, and the Get
  // result is dereferenced without a check.
  ctx->store.Put(at, deployment);
  Walk walk;
  // The first step repeats the stored status and the second adds the green identifier. The end
  // chosen below follows them.
  walk.steps = {{{"status", "provisioning"}}, {{"status", "replicating"}, {"greenInstanceId", green}}};
  // A queued outcome is used once, oldest first, and replaces the whole successful end. The green
  // endpoint and the lag then stay null unless the outcome names them.
  if (!ctx->create_outcomes.empty()) {
    walk.end = ctx->create_outcomes.front();
    ctx->create_outcomes.pop_front();
  } else {
    walk.end = {{"status", "available"},
                {"greenInstanceId", green},
                {"greenEndpoint", Endpoint(green, "10.0.8.20")},
                {"replicationLagBytes", 0}};
  }
  ctx->Begin(at, std::move(walk));
  // Fetched again instead of returning `deployment`, so the reply includes whatever Begin wrote.
  return Reply::JSON(202, *ctx->store.Get(at));
}

Reply GetDeployment(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  // Read yields nothing once a deletion's walk has finished, so polling a deleted deployment ends
  // in this 404.
  auto deployment = ctx->Read(path);
  if (!deployment) return NotFound(path, "blue/green deployment");
  return Reply::JSON(200, *deployment);
}

Reply Switchover(const Shared& ctx, const Request& r) {
  std::string path = NormalizePath(r.path);
  // Cuts the action off to get the deployment's own key: ".../bgd-1/actions/switchover" becomes
  // ".../bgd-1". The route pattern guarantees the suffix; on a shorter path the unsigned
  // subtraction would wrap.
  const std::string at = path.substr(0, path.size() - std::string("/actions/switchover").size());
  auto deployment = ctx->Read(at);
  if (!deployment) return NotFound(path, "blue/green deployment");
  // Only "available" may switch over. A deployment still provisioning or replicating gets a 409,
  // and so does one whose earlier switchover failed.
  if (deployment->value("status", "") != "available") {
    return ProblemReply(409, "INVALID_STATE", "the deployment is " + deployment->value("status", ""), path);
  }
  Walk walk;
  walk.steps = {{{"status", "switchover-in-progress"}, {"switchover", {{"startedAt", Now()}}}}};
  // With a queued outcome the instance is left as it was, so a failed or rolled-back switchover
  // changes the deployment alone.
  if (!ctx->switchover_outcomes.empty()) {
    walk.end = ctx->switchover_outcomes.front();
    ctx->switchover_outcomes.pop_front();
  } else {
    const std::string project = r.vars.at("projectId");
    const std::string instance_path = CollectionPath(project, "instances") + "/" + r.vars.at("instanceId");
    // The instance keeps its identifier and now runs the target.
    if (auto instance = ctx->store.Get(instance_path)) {
      const Json& target = (*deployment)["target"];
      // Each pair maps a target member to the instance member it sets. Only the parameter group
      // differs in name: `parameterGroupName` becomes `dbParameterGroupName`. Members the target
      // lacks keep the instance's value.
      for (const auto& [from, to] : {std::pair{"engineVersion", "engineVersion"}, std::pair{"instanceClass", "instanceClass"},
                                     std::pair{"allocatedStorage", "allocatedStorage"},
                                     std::pair{"parameterGroupName", "dbParameterGroupName"},
                                     std::pair{"storageClass", "storageClass"}}) {
        if (target.contains(from)) (*instance)[to] = target[from];
      }
      // Written at once, not at the end of the walk: the instance already shows the target's
      // settings while the deployment is still "switchover-in-progress".
      ctx->store.Replace(instance_path, *instance);
    }
    // The instance keeps its own identifier, so the old side's endpoint is built from the green
    // one.
    const std::string old = deployment->value("greenInstanceId", "db-old");
    walk.end = {{"status", "switchover-completed"},
                {"blueRetainedUntil", FromNow(7 * 86400)},
                {"greenEndpoint", nullptr},
                {"oldEndpoint", Endpoint(old, "10.0.8.21")},
                {"switchover", {{"completedAt", Now()}, {"downtimeSeconds", 4}}}};
  }
  ctx->Begin(at, std::move(walk));
  return Reply::JSON(202, *ctx->store.Get(at));
}

Reply DeleteDeployment(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto deployment = ctx->Read(path);
  if (!deployment) return NotFound(path, "blue/green deployment");
  Walk walk;
  // The single step repeats the current status, so a deployment being deleted looks unchanged
  // until it is gone. No status is refused here.
  walk.steps = {{{"status", deployment->value("status", "")}}};
  // A null end, where other walks have members to merge, stands for removal of the object.
  walk.end = nullptr;
  ctx->Begin(path, std::move(walk));
  return Reply::JSON(202, *ctx->store.Get(path));
}

// Takes a pointer to member so one handler body serves both outcome queues. The request body is
// queued as sent; only the presence of "status" is checked, not its value.
Handler Outcome(const Shared& ctx, std::deque<Json> Context::*queue) {
  return [ctx, queue](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    if (!body || !body->is_object() || !body->contains("status")) return BadBody(r.path);
    // Locked here because control handlers are registered without Guard, which holds this mutex
    // for the other routes.
    std::lock_guard lock(ctx->mu);
    ((*ctx).*queue).push_back(*body);
    return Reply::JSON(201, *body);
  };
}

}  // namespace

void InstallBlueGreen(FakePlatform::State& state, const Shared& ctx) {
  constexpr const char* kDeployments = "/v1/projects/{projectId}/db/instances/{instanceId}/blue-green-deployments";
  constexpr const char* kDeployment =
      "/v1/projects/{projectId}/db/instances/{instanceId}/blue-green-deployments/{id}";
  // Switchover strips the "/actions/switchover" ending by its length, so the two must change
  // together.
  constexpr const char* kSwitchover =
      "/v1/projects/{projectId}/db/instances/{instanceId}/blue-green-deployments/{id}/actions/switchover";
  state.AddBuiltin("POST", kDeployments, Guard(ctx, [ctx](const Request& r) { return CreateDeployment(ctx, r); }));
  state.AddBuiltin("GET", kDeployment, Guard(ctx, [ctx](const Request& r) { return GetDeployment(ctx, r); }));
  state.AddBuiltin("POST", kSwitchover, Guard(ctx, [ctx](const Request& r) { return Switchover(ctx, r); }));
  state.AddBuiltin("DELETE", kDeployment, Guard(ctx, [ctx](const Request& r) { return DeleteDeployment(ctx, r); }));
  // The next create or switchover ends with these members merged in (a
  // "status" of abandoned, rolled-back or switchover-failed, a
  // "statusReason").
  state.AddControl("POST", "/__fake/db/blue-green-create-outcomes", Outcome(ctx, &Context::create_outcomes));
  state.AddControl("POST", "/__fake/db/blue-green-switchover-outcomes", Outcome(ctx, &Context::switchover_outcomes));
}

}  // namespace fakeapi::database
