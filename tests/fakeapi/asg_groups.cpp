// Auto scaling groups, the front door a group may own, and its members.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/fakeapi/asg_context.h"

namespace fakeapi::asg {
namespace {

// Serves the group half of the fake auto scaling API from JSON documents in the shared store. A
// handler reads its group through ctx->Read, checks the body with Fields, edits a local copy and
// writes it back only once the checks have passed, so a refused request stores no partial edit.
// Slow changes, such as a front door settling or a group draining, become a Walk: a list of
// passing states and an end, which later reads work through. Members live in a document of their
// own beneath the group, and attach and detach keep it in step with the group's desiredSize.
std::string GroupsPath(const Request& r) { return AsgPath(r.vars.at("projectId"), "groups"); }
// Built from the route variables rather than from r.path, because the member routes end in
// "/instances" or "/actions/..." and their path is not the group's key in the store.
std::string GroupPathAsgGroups(const Request& r) { return GroupsPath(r) + "/" + r.vars.at("groupId"); }
// The store key of a group's member list. Callers reach the list through the "/instances" route,
// so this path is internal to the store.
std::string MembersPath(const std::string& group_path) { return group_path + "/members"; }

// A certificate reference as the id it names: the text after the last
// ":certificate/" of an ARN, any other reference as it stands.
std::string CertificateID(const std::string& ref) {
  // The last match counts, and 13 is the length of ":certificate/", so "arn:x:certificate/abc"
  // gives "abc". A reference without the "arn:" prefix comes back unchanged even if it holds that
  // text.
  const auto at = ref.rfind(":certificate/");
  if (!ref.starts_with("arn:") || at == std::string::npos) return ref;
  return ref.substr(at + 13);
}

// The zones of the subnets, as the platform derives them (of three zones).
Json Zones(const Context& ctx, const std::string& project, const std::vector<std::string>& subnets) {
  // The 3 is the number of zones to spread over. Create and update both come through here, so
  // availabilityZones is always derived from subnetIds and never taken from the body.
  return SubnetPlacement(ctx.store, project, subnets, kRegion, 3)["availabilityZones"];
}

// The front door a `loadBalancer` member asks for, over the one the group has
// (if any); an error answer when it cannot be served.
std::optional<Reply> FrontDoor(const Json& asked_for, const Json* existing, const std::string& path, Json& out) {
  // Starts from a copy of the present front door, so members the request leaves out keep their
  // values; the literal defaults apply only where neither side has one. `out` is written only on
  // success, which lets the caller go on using its group after a refusal.
  Json lb = existing ? *existing : Json::object();
  lb["port"] = asked_for.value("port", lb.value("port", 80));
  lb["protocol"] = asked_for.value("protocol", lb.value("protocol", std::string("HTTP")));
  lb["scheme"] = asked_for.value("scheme", lb.value("scheme", std::string("internet-facing")));
  if (asked_for.contains("healthCheck")) lb["healthCheck"] = asked_for["healthCheck"];
  // Unlike the members above, the listener is built anew from the request and does not inherit
  // from the existing one. A change that names no listener therefore ends with a plain HTTP
  // listener and no certificates.
  Json asked = asked_for.value("listener", Json::object());
  Json listener = Json::object();
  listener["protocol"] = asked.value("protocol", std::string("HTTP"));
  const bool https = listener["protocol"] == "HTTPS";
  // Without a port of its own, an HTTPS listener takes 443 and an HTTP one follows the front
  // door's port: with port 8080 and an empty listener, the listener gets 8080. This needs
  // lb["port"] to be set already.
  listener["port"] = asked.value("port", https ? 443 : lb["port"].get<long long>());
  std::vector<std::string> certs;
  // The list form wins when both forms are sent; the single certificateId is then ignored. Both
  // are reduced to bare ids, so an ARN and its id are kept alike.
  if (asked.contains("certificateIds")) {
    for (const auto& c : asked["certificateIds"]) certs.push_back(CertificateID(c.get<std::string>()));
  } else if (asked.contains("certificateId")) {
    certs.push_back(CertificateID(asked["certificateId"].get<std::string>()));
  }
  // Certificates and protocol must agree in both directions. The check runs before any ids are
  // made or the result is handed out.
  if (https && certs.empty()) {
    return ProblemReply(400, "INVALID_ARGUMENT", "an HTTPS listener needs certificateIds", path);
  }
  if (!https && !certs.empty()) {
    return ProblemReply(400, "INVALID_ARGUMENT", "an HTTP listener takes no certificates", path);
  }
  // Both forms are kept whichever one was asked for, with certificateId being the first of the
  // list.
  if (!certs.empty()) {
    listener["certificateIds"] = certs;
    listener["certificateId"] = certs.front();
  }
  lb["listener"] = listener;
  // Ids are made once, when the front door first appears. An update carries them over in the copy,
  // so the load balancer, target group and listener keep their identity across changes.
  if (!lb.contains("loadBalancerId")) {
    lb["loadBalancerId"] = NewID("lb-");
    lb["targetGroupId"] = NewID("tg-");
    lb["listenerId"] = NewID("lst-");
  }
  // The caller uses this status as the passing state of the walk. The reason of an earlier failed
  // outcome is removed, since it would otherwise stay beside the new status.
  lb["status"] = existing ? "updating" : "creating";
  lb.erase("reason");
  out = lb;
  return std::nullopt;
}

// Walks the group's front door from its passing state to how it ends.
void BeginFrontDoor(const Shared& ctx, const std::string& path, const std::string& passing, Json end) {
  // At least one passing step is queued even when front_door_reads is 0 or negative, so the
  // passing status is always part of the walk. With front_door_reads at 3, three equal steps come
  // before the end.
  Walk walk;
  for (int i = 0; i < std::max(1, ctx->front_door_reads); ++i) walk.steps.push_back({{"loadBalancer", {{"status", passing}}}});
  walk.end = std::move(end);
  ctx->Begin(path, std::move(walk));
}

// Takes the next planned outcome off the queue, so a call uses it up: call this once for a front
// door being created or changed. Teardowns do not call it and leave the queue alone. With an empty
// queue the front door becomes active, with a DNS name built from its loadBalancerId.
Json FrontDoorEnd(const Shared& ctx, const Json& lb) {
  if (ctx->front_door_outcomes.empty()) {
    return {{"loadBalancer",
             {{"status", "active"},
              {"dnsName", lb.value("loadBalancerId", std::string("lb")) + ".lb.fake.velmora.test"},
              {"internalIp", "10.0.0.10"}}}};
  }
  Json outcome = ctx->front_door_outcomes.front();
  ctx->front_door_outcomes.pop_front();
  // A null loadBalancer makes the member vanish from the group, whereas any outcome other than
  // "absent" ends as an error that carries the planned reason, or an empty one.
  if (outcome.value("outcome", "") == "absent") return {{"loadBalancer", nullptr}};
  return {{"loadBalancer", {{"status", "error"}, {"reason", outcome.value("reason", "")}}}};
}

// Answers 400 for a bad body or an unknown launch template and 409 for a name already taken in the
// project. The request path is the collection's key in the store, so the name search and the new
// group's key both build on it.
Reply CreateGroup(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string template_id = f.Required("launchTemplateId");
  auto min = f.Int("minSize");
  auto max = f.Int("maxSize");
  auto desired = f.Int("desiredSize");
  auto subnets = f.Strings("subnetIds");
  auto description = f.String("description");
  auto tags = f.Tags("tags");
  auto target_groups = f.Strings("targetGroupIds");
  auto policies = f.Strings("terminationPolicies");
  auto asked_for = f.Object("loadBalancer");
  // The checks are chained on f.ok(), so a later one runs only if the earlier ones passed. That is
  // what makes it valid to dereference min and max in the comparison, and subnets further down: a
  // missing value has already failed by then.
  if (f.ok() && (!min || !max)) f.Fail("minSize", "minSize and maxSize are required");
  if (f.ok() && (!subnets || subnets->empty())) f.Fail("subnetIds", "must hold at least one subnet");
  if (f.ok() && *min > *max) f.Fail("minSize", "must not exceed maxSize");
  if (f.ok() && asked_for && target_groups && !target_groups->empty()) {
    f.Fail("loadBalancer", "is exclusive with targetGroupIds");
  }
  if (!f.ok()) return f.Problem(path);
  const std::string project = r.vars.at("projectId");
  // The template is named in the body and not in the path, so its absence is a bad argument (400)
  // rather than a 404.
  if (!ctx->store.Get(AsgPath(project, "launch-templates/" + template_id))) {
    return ProblemReply(400, "INVALID_ARGUMENT", "launch template " + template_id + " does not exist", path);
  }
  if (!ctx->store.FindBy(path, "name", name).empty()) {
    return ProblemReply(409, "ALREADY_EXISTS", "a group named " + name + " exists in the project", path);
  }
  const std::string id = NewID("asg-");
  // Optional sizes and settings get their defaults here: desiredSize falls back to minSize, so a
  // group with minSize 2 and no desiredSize starts at 2.
  Json group = {{"arn", Arn(project, "auto-scaling-group", id)},
                {"availabilityZones", Zones(*ctx, project, *subnets)},
                {"createdAt", Now()},
                {"createdBy", kCaller},
                {"defaultCooldownSeconds", body->value("defaultCooldownSeconds", 300)},
                {"desiredSize", desired.value_or(*min)},
                {"healthCheckGracePeriodSeconds", body->value("healthCheckGracePeriodSeconds", 300)},
                {"healthCheckType", body->value("healthCheckType", std::string(asked_for ? "load_balancer" : "instance"))},
                {"id", id},
                {"launchTemplateId", template_id},
                {"launchTemplateVersion", body->value("launchTemplateVersion", std::string("$LATEST"))},
                {"maxSize", *max},
                {"minSize", *min},
                {"name", name},
                {"projectId", project},
                {"region", kRegion},
                {"state", "active"},
                {"subnetIds", *subnets},
                {"suspendedProcesses", Json::array()},
                {"tags", tags.value_or(Json::object())},
                {"targetGroupIds", target_groups.value_or(std::vector<std::string>{})},
                {"terminationPolicies", policies.value_or(std::vector<std::string>{"Default"})},
                {"updatedAt", Now()},
                {"vpcId", "vpc-fake"}};
  if (description && !description->empty()) group["description"] = *description;
  Json lb;
  // A loadBalancer member counts as a request for a front door unless it says `create` false. A
  // refusal returns before the first Put, so no group is left behind.
  if (asked_for && asked_for->value("create", true)) {
    if (auto refused = FrontDoor(*asked_for, nullptr, path, lb)) return *refused;
    group["loadBalancer"] = lb;
  }
  const std::string group_path = path + "/" + id;
  // The group and its empty member list are stored before the walk begins, since the walk is keyed
  // by the group's path. The answer is the local copy, which shows the front door as "creating".
  ctx->store.Put(group_path, group);
  ctx->store.Put(MembersPath(group_path), {{"items", Json::array()}});
  if (group.contains("loadBalancer")) BeginFrontDoor(ctx, group_path, "creating", FrontDoorEnd(ctx, lb));
  return Reply::JSON(201, group);
}

// Goes through ctx->Read and not the plain store, because reads are what move a walk on: a client
// that polls this route sees the passing states and then the end.
Reply GetGroup(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto group = ctx->Read(path);
  if (!group) return NotFound(path, "auto scaling group");
  return Reply::JSON(200, *group);
}

// A partial update: members absent from the body keep their stored values. `group` is a copy, so
// writing fields into it before all checks are done is harmless; a refusal simply drops it.
Reply UpdateGroup(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto group = ctx->Read(path);
  if (!group) return NotFound(path, "auto scaling group");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  for (const char* key : {"defaultCooldownSeconds", "desiredSize", "healthCheckGracePeriodSeconds", "maxSize",
                          "minSize"}) {
    if (auto v = f.Int(key)) (*group)[key] = *v;
  }
  for (const char* key : {"healthCheckType", "launchTemplateId", "launchTemplateVersion"}) {
    if (auto v = f.String(key)) (*group)[key] = *v;
  }
  auto subnets = f.Strings("subnetIds");
  auto description = f.String("description");
  auto tags = f.Tags("tags");
  auto target_groups = f.Strings("targetGroupIds");
  auto policies = f.Strings("terminationPolicies");
  auto asked_for = f.Object("loadBalancer");
  if (f.ok() && subnets && subnets->empty()) f.Fail("subnetIds", "must hold at least one subnet");
  // A teardown (`create` false) may come with the groups that take over
  // the binding: only an owned front door excludes them.
  if (f.ok() && asked_for && asked_for->value("create", true) && target_groups && !target_groups->empty()) {
    f.Fail("loadBalancer", "is exclusive with targetGroupIds");
  }
  if (!f.ok()) return f.Problem(path);
  // Compares the merged values, not just those sent. With a stored maxSize of 3, a body of only
  // minSize 5 is refused, while minSize 5 with maxSize 6 passes.
  if ((*group)["minSize"].get<long long>() > (*group)["maxSize"].get<long long>()) {
    return ProblemReply(400, "INVALID_ARGUMENT", "minSize must not exceed maxSize", path);
  }
  if (subnets) {
    (*group)["subnetIds"] = *subnets;
    (*group)["availabilityZones"] = Zones(*ctx, r.vars.at("projectId"), *subnets);
  }
  if (description) {
    // An empty description removes the member, and an absent one leaves it as it was. Create
    // follows the same rule by never storing an empty description.
    if (description->empty()) {
      group->erase("description");
    } else {
      (*group)["description"] = *description;
    }
  }
  if (tags) (*group)["tags"] = *tags;
  if (target_groups) (*group)["targetGroupIds"] = *target_groups;
  if (policies) (*group)["terminationPolicies"] = *policies;
  enum { kNone, kChange, kTeardown } front_door = kNone;
  Json lb;
  if (asked_for && !asked_for->value("create", true)) {
    // A teardown of a front door the group does not have changes nothing and starts no walk.
    // Otherwise the member stays visible as "deleting" until the walk ends.
    if (group->contains("loadBalancer")) {
      (*group)["loadBalancer"]["status"] = "deleting";
      front_door = kTeardown;
    }
  } else if (asked_for) {
    // Points into the local group. FrontDoor copies from it and writes to the separate `lb`, so
    // the old front door is read in full before it is replaced.
    const Json* existing = group->contains("loadBalancer") ? &(*group)["loadBalancer"] : nullptr;
    if (auto refused = FrontDoor(*asked_for, existing, path, lb)) return *refused;
    (*group)["loadBalancer"] = lb;
    front_door = kChange;
  }
  (*group)["updatedAt"] = Now();
  ctx->store.Replace(path, *group);
  ctx->walks.erase(path);
  if (front_door == kChange) {
    // The passing status is whatever FrontDoor chose: "updating" over an existing front door,
    // "creating" when this request adds the first one.
    BeginFrontDoor(ctx, path, lb["status"], FrontDoorEnd(ctx, lb));
  } else if (front_door == kTeardown) {
    Json end = {{"loadBalancer", nullptr}};
    // Load balancer health checks need something to balance. If the merged group has no target
    // groups, the end of the teardown also returns healthCheckType to "instance"; if the same
    // request named groups that take over, the type stays.
    if ((*group)["targetGroupIds"].empty()) end["healthCheckType"] = "instance";
    BeginFrontDoor(ctx, path, "deleting", end);
  }
  return Reply::JSON(200, *group);
}

// Answers 202 in both modes. With drain_reads above 0 the group lingers as "deleting" and a walk
// removes it; otherwise it is removed before the handler returns.
Reply DeleteGroup(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto group = ctx->Read(path);
  if (!group) return NotFound(path, "auto scaling group");
  Walk walk;
  // One step is made even for a drain_reads of 0, because the immediate branch below takes its
  // "deleting" members from steps.front().
  for (int i = 0; i < std::max(1, ctx->drain_reads); ++i) {
    walk.steps.push_back({{"state", "deleting"}, {"deletingAt", Now()}});
  }
  // A null end means the group itself goes away, and also_delete names the documents that go with
  // it. They must be listed here, as they are separate store entries that would otherwise outlive
  // the group.
  walk.end = nullptr;
  walk.also_delete.push_back(MembersPath(path));
  // Hooks and policies are keyed by name, not by id, so the name is what completes their path.
  for (const char* kind : {"hooks", "policies"}) {
    for (const auto& child : ctx->store.List(path + "/" + kind)) {
      walk.also_delete.push_back(path + "/" + kind + "/" + child.value("name", ""));
    }
  }
  ctx->walks.erase(path);
  if (ctx->drain_reads <= 0) {
    // Nothing to drain: gone as soon as the delete is answered.
    Json answer = *group;
    // The answer still shows "deleting" and deletingAt, as a draining group would, although the
    // group is already out of the store when the client receives it.
    answer.merge_patch(walk.steps.front());
    for (const auto& p : walk.also_delete) ctx->store.Delete(p);
    ctx->store.Delete(path);
    return Reply::JSON(202, answer);
  }
  ctx->Begin(path, std::move(walk));
  // Reads the group back after the walk has begun, so the answer is the stored document and not
  // the copy read at the start.
  return Reply::JSON(202, *ctx->store.Get(path));
}

// --- Members.

Json Member(const std::string& instance_id, const Json& group) {
  // Takes the first zone and subnet of the group, with no spreading: for zones a and b, every
  // attached instance reports a. The fixed fallbacks serve a group whose lists are empty.
  return {{"availabilityZone", group["availabilityZones"].empty() ? Json(std::string(kRegion) + "a")
                                                                  : group["availabilityZones"][0]},
          {"healthStatus", "Healthy"},
          {"instanceId", instance_id},
          {"launchReason", "attached"},
          {"launchedAt", Now()},
          {"lifecycleState", "InService"},
          {"protectedFromScaleIn", false},
          {"subnetId", group["subnetIds"].empty() ? Json("subnet-fake") : group["subnetIds"][0]}};
}

// Adds running instances to the group and raises desiredSize by as many. Both conflict checks come
// before the writes, so either all the named instances join or none does.
Reply Attach(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string group_path = GroupPathAsgGroups(r);
  auto group = ctx->Read(group_path);
  if (!group) return NotFound(group_path, "auto scaling group");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto ids = f.Strings("instanceIds");
  if (f.ok() && (!ids || ids->empty())) f.Fail("instanceIds", "must name at least one instance");
  if (!f.ok()) return f.Problem(path);
  // An instance may belong to one group at a time, so the member lists of all groups in the
  // project are searched, this group's included. Attaching a present member again is therefore a
  // 409 too.
  for (const auto& g : ctx->store.List(GroupsPath(r))) {
    auto members = ctx->store.Get(MembersPath(GroupsPath(r) + "/" + g.value("id", "")));
    if (!members) continue;
    for (const auto& m : (*members)["items"]) {
      if (std::find(ids->begin(), ids->end(), m.value("instanceId", "")) != ids->end()) {
        return ProblemReply(409, "ALREADY_MEMBER", "instance " + m.value("instanceId", "") + " is in a group", path);
      }
    }
  }
  // With desiredSize 2, maxSize 3 and two instances, the sum is 4 and the request is refused. The
  // bound is on desiredSize, not on the length of the member list.
  const long long desired = (*group)["desiredSize"].get<long long>() + static_cast<long long>(ids->size());
  if (desired > (*group)["maxSize"].get<long long>()) {
    return ProblemReply(409, "MAX_SIZE", "attaching would take the group past its maxSize", path);
  }
  Json members = ctx->store.Get(MembersPath(group_path)).value_or(Json{{"items", Json::array()}});
  Json attached = Json::array();
  for (const auto& id : *ids) {
    Json m = Member(id, *group);
    members["items"].push_back(m);
    attached.push_back(m);
  }
  ctx->store.Put(MembersPath(group_path), members);
  (*group)["desiredSize"] = desired;
  ctx->store.Replace(group_path, *group);
  return Reply::JSON(200, {{"items", attached}});
}

// Splits the member list into those that stay and those that leave, and stores the result only if
// every named instance was found.
Reply Detach(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string group_path = GroupPathAsgGroups(r);
  auto group = ctx->Read(group_path);
  if (!group) return NotFound(group_path, "auto scaling group");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto ids = f.Strings("instanceIds");
  auto decrement = f.Bool("decrementDesiredCapacity");
  if (f.ok() && (!ids || ids->empty())) f.Fail("instanceIds", "must name at least one instance");
  if (!f.ok()) return f.Problem(path);
  Json members = ctx->store.Get(MembersPath(group_path)).value_or(Json{{"items", Json::array()}});
  Json kept = Json::array();
  Json detached = Json::array();
  for (const auto& m : members["items"]) {
    if (std::find(ids->begin(), ids->end(), m.value("instanceId", "")) != ids->end()) {
      // Only the copy in the answer is marked "Detaching". The stored list drops the member at
      // once, so a later listing does not show it.
      Json gone = m;
      gone["lifecycleState"] = "Detaching";
      detached.push_back(gone);
    } else {
      kept.push_back(m);
    }
  }
  // Comparing counts finds unknown names: asking for a and b when only a is a member gives 1
  // against 2. An id named twice is refused as well, since it matches a single member.
  if (detached.size() != ids->size()) {
    return ProblemReply(409, "NOT_A_MEMBER", "an instance named is not a member of the group", path);
  }
  members["items"] = kept;
  ctx->store.Put(MembersPath(group_path), members);
  // By default desiredSize stays, and the group document is not rewritten. With the flag set it
  // falls by the number detached, but not below 0.
  if (decrement.value_or(false)) {
    (*group)["desiredSize"] = std::max(0LL, (*group)["desiredSize"].get<long long>() -
                                                static_cast<long long>(detached.size()));
    ctx->store.Replace(group_path, *group);
  }
  return Reply::JSON(202, {{"items", detached}});
}

// Reads the group first so that an unknown group gives a 404 rather than an empty list. This
// counts as a read of the group, like a GET.
Reply ListMembers(const Shared& ctx, const Request& r) {
  const std::string group_path = GroupPathAsgGroups(r);
  if (!ctx->Read(group_path)) return NotFound(group_path, "auto scaling group");
  return Reply::JSON(200, ctx->store.Get(MembersPath(group_path)).value_or(Json{{"items", Json::array()}}));
}

}  // namespace

// The lambdas capture the shared pointer by value, which keeps the context alive as long as the
// routes are. Guard wraps each handler so that it runs under the context's mutex; the handlers
// take no lock themselves.
void InstallGroups(FakePlatform::State& state, const Shared& ctx) {
  constexpr const char* kGroups = "/v1/projects/{projectId}/asg/groups";
  constexpr const char* kGroup = "/v1/projects/{projectId}/asg/groups/{groupId}";
  state.AddBuiltin("POST", kGroups, Guard(ctx, [ctx](const Request& r) { return CreateGroup(ctx, r); }));
  state.AddBuiltin("GET", kGroup, Guard(ctx, [ctx](const Request& r) { return GetGroup(ctx, r); }));
  state.AddBuiltin("PATCH", kGroup, Guard(ctx, [ctx](const Request& r) { return UpdateGroup(ctx, r); }));
  state.AddBuiltin("DELETE", kGroup, Guard(ctx, [ctx](const Request& r) { return DeleteGroup(ctx, r); }));
  state.AddBuiltin("POST", std::string(kGroup) + "/actions/attach-instances",
                   Guard(ctx, [ctx](const Request& r) { return Attach(ctx, r); }));
  state.AddBuiltin("POST", std::string(kGroup) + "/actions/detach-instances",
                   Guard(ctx, [ctx](const Request& r) { return Detach(ctx, r); }));
  state.AddBuiltin("GET", std::string(kGroup) + "/instances",
                   Guard(ctx, [ctx](const Request& r) { return ListMembers(ctx, r); }));
}

}  // namespace fakeapi::asg
