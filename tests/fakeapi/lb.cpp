// Load balancers and target groups, and the area's installation.
#include "tests/fakeapi/lb.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fakeapi/lb_context.h"

namespace fakeapi {
namespace lb {

// Handlers use this to reach objects stored under another route's path, so it has to agree with
// the route patterns. The collection may carry an id as well: LBPath("p1", "target-groups/tg-1")
// gives "/v1/projects/p1/lb/target-groups/tg-1".
std::string LBPath(const std::string& project, std::string_view collection) {
  return "/v1/projects/" + project + "/lb/" + std::string(collection);
}

// The region is the fixed kRegion, whatever region a load balancer was created with. MarkUse
// compares these texts exactly, so marking and unmarking a certificate must build the ARN from the
// same project, kind and id.
std::string LBArn(const std::string& project, std::string_view kind, const std::string& id) {
  return "arn:velmora:lb:" + std::string(kRegion) + ":" + project + ":" + std::string(kind) + "/" + id;
}

namespace {

// The platform keeps the lists of a load balancer in identifier order.
Json Sorted(std::vector<std::string> v) {
  // Sorts the by-value copy, so the caller's list keeps its order. Duplicates stay in.
  std::sort(v.begin(), v.end());
  return v;
}

// The collection path holds the project, so a name is unique per project and kind: a target group
// may share its name with a load balancer.
bool NameTaken(const ObjectStore& store, const std::string& collection, const std::string& name) {
  return !store.FindBy(collection, "name", name).empty();
}

// --- Load balancers.

Reply CreateLoadBalancer(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  // The checks below run on without returning; the single f.ok() test after them is what makes the
  // later dereference of `subnets` valid.
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string vpc = f.Required("vpcId");
  const std::string scheme = f.Required("scheme");
  auto subnets = f.Strings("subnetIds");
  auto groups = f.Strings("securityGroupIds");
  auto description = f.String("description");
  auto display = f.String("displayName");
  auto region = f.String("region");
  auto type = f.String("type");
  if (!scheme.empty() && scheme != "internet-facing" && scheme != "internal")
    f.Fail("scheme", "must be internet-facing or internal");
  if (type && *type != "application") f.Fail("type", "must be application");
  if (!subnets || subnets->empty()) f.Fail("subnetIds", "must hold at least one subnet");
  if (!f.ok()) return f.Problem(path);
  // Checked once the body is valid and before an id is made, so a refused request stores nothing.
  // `path` is the collection here, because this is a POST to it.
  if (NameTaken(ctx->store, path, name)) {
    return ProblemReply(409, "ALREADY_EXISTS", "a load balancer named " + name + " exists in the project", path);
  }
  const std::string project = r.vars.at("projectId");
  const std::string id = NewID("lb-");
  // The DNS name joins the name with six characters of the id, skipping the three of "lb-": name
  // "web" and id "lb-abcdef12" give "web-abcdef.lb.fake.test".
  Json lb = {{"createdAt", Now()},
             {"createdBy", "user:fake"},
             {"dataplaneIsolation", "shared"},
             {"dnsName", name + "-" + id.substr(3, 6) + ".lb.fake.test"},
             {"dnsPublished", false},
             {"generation", 1},
             {"id", id},
             {"name", name},
             {"projectId", project},
             {"region", region && !region->empty() ? *region : kRegion},
             {"scheme", scheme},
             {"state", "provisioning"},
             {"stateReason", "waiting for a node to place the data plane"},
             {"subnetIds", Sorted(*subnets)},
             {"tags", Json::object()},
             {"type", "application"},
             {"updatedAt", Now()},
             {"vpcId", vpc}};
  // Empty texts and lists are left out of the platform's answers.
  if (description && !description->empty()) lb["description"] = *description;
  if (display && !display->empty()) lb["displayName"] = *display;
  if (groups && !groups->empty()) lb["securityGroupIds"] = Sorted(*groups);
  // An internal balancer gets an address, an internet-facing one a floating IP id; the scheme
  // check above leaves no third case.
  if (scheme == "internal") {
    // The count is taken before the Put below, so with none stored the last number is 10, with
    // three stored 13. The remainder keeps it between 10 and 209.
    lb["internalIp"] = "10.0.0." + std::to_string(10 + ctx->store.Count(path) % 200);
  } else {
    // Just an id: no floating IP object is stored for it here.
    lb["floatingIpId"] = NewID("fip-");
  }
  // Stored under the collection path plus the id, the path that the GET, PATCH and DELETE routes
  // address.
  ctx->store.Put(path + "/" + id, lb);
  return Reply::JSON(202, lb);
}

// A load balancer becomes active on its first read.
Reply GetLoadBalancer(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto lb = ctx->store.Get(path);
  if (!lb) return NotFound(path, "load balancer");
  // The first read already answers "active", so "provisioning" shows in the create answer but not
  // in this route's. `generation` and `updatedAt` stay as they were, since the client changed
  // nothing.
  if ((*lb)["state"] == "provisioning") {
    (*lb)["state"] = "active";
    lb->erase("stateReason");
    // Without writing the change back, the stored object would stay "provisioning".
    ctx->store.Replace(path, *lb);
  }
  return Reply::JSON(200, *lb);
}

// Three cases for the groups: a missing key leaves them alone, an empty list removes the key as
// creation does, a filled list replaces the old one. An accepted PATCH raises `generation` by one,
// from 1 to 2 the first time, even when the body is an empty object.
Reply UpdateLoadBalancer(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto lb = ctx->store.Get(path);
  if (!lb) return NotFound(path, "load balancer");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto groups = f.Strings("securityGroupIds");
  // Any other key is refused, even if it repeats the stored value. The loop runs before the first
  // change to `lb`, so a mixed body changes nothing.
  for (const auto& [key, value] : body->items()) {
    if (key != "securityGroupIds") f.Fail(key, "cannot be changed");
  }
  if (!f.ok()) return f.Problem(path);
  if (groups) {
    if (groups->empty()) {
      lb->erase("securityGroupIds");
    } else {
      (*lb)["securityGroupIds"] = Sorted(*groups);
    }
  }
  (*lb)["generation"] = lb->value("generation", 0) + 1;
  (*lb)["updatedAt"] = Now();
  ctx->store.Replace(path, *lb);
  return Reply::JSON(200, *lb);
}

// Refused while a listener is bound to it.
Reply DeleteLoadBalancer(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  if (!ctx->store.Get(path)) return NotFound(path, "load balancer");
  const std::string project = r.vars.at("projectId");
  const std::string id = r.vars.at("loadBalancerId");
  // Listeners lie in one collection per project, not below their balancer, hence the scan by
  // loadBalancerId. A deleted listener that is still stored counts too: with the default of 2
  // reads, the balancer can be deleted after the listener's third GET, the one that answers 404.
  for (const auto& l : ctx->store.List(LBPath(project, "listeners"))) {
    if (l.value("loadBalancerId", "") == id) {
      return ProblemReply(409, "CONFLICT", "the load balancer still has listener " + l.value("id", std::string()),
                          path);
    }
  }
  // Removed at once. The "deleting" state exists in the answer alone, so a following GET finds
  // nothing.
  ctx->store.Delete(path);
  return Reply::JSON(202, {{"id", id}, {"state", "deleting"}});
}

// --- Target groups.

Reply CreateTargetGroup(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string name = f.Required("name");
  const std::string vpc = f.Required("vpcId");
  const std::string type = f.Required("targetType");
  auto port = f.Int("port");
  auto protocol = f.String("protocol");
  auto display = f.String("displayName");
  // A missing port fails here as well, which lets the object below use *port after f.ok().
  if (!port || *port < 1 || *port > 65535) f.Fail("port", "must be between 1 and 65535");
  static const std::vector<std::string> kTypes = {"ip", "instance", "network-interface", "auto-scaling-group"};
  if (!type.empty() && std::find(kTypes.begin(), kTypes.end(), type) == kTypes.end())
    f.Fail("targetType", "must be ip, instance, network-interface or auto-scaling-group");
  // The comparison is case-sensitive. A missing protocol passes and becomes "HTTP" below.
  if (protocol && *protocol != "HTTP" && *protocol != "HTTPS") f.Fail("protocol", "must be HTTP or HTTPS");
  if (!f.ok()) return f.Problem(path);
  if (NameTaken(ctx->store, path, name)) {
    return ProblemReply(409, "ALREADY_EXISTS", "a target group named " + name + " exists in the project", path);
  }
  const std::string id = NewID("tg-");
  // Active from the start and answered with 201, unlike a load balancer, which waits for its first
  // read.
  Json tg = {{"balanceMode", "round_robin"},
             {"createdAt", Now()},
             {"createdBy", "user:fake"},
             {"deregistrationDelaySeconds", 300},
             {"healthCheck", {{"path", "/"}, {"intervalSeconds", 10}}},
             {"id", id},
             {"name", name},
             {"port", *port},
             {"projectId", r.vars.at("projectId")},
             {"protocol", protocol.value_or("HTTP")},
             {"state", "active"},
             {"targetType", type},
             {"updatedAt", Now()},
             {"vpcId", vpc}};
  if (display && !display->empty()) tg["displayName"] = *display;
  ctx->store.Put(path + "/" + id, tg);
  return Reply::JSON(201, tg);
}

// An empty displayName removes the key and a missing one leaves it, so answers don't carry an
// empty text.
Reply UpdateTargetGroup(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto tg = ctx->store.Get(path);
  if (!tg) return NotFound(path, "target group");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  auto display = f.String("displayName");
  auto health = f.Object("healthCheck");
  if (!f.ok()) return f.Problem(path);
  if (display) {
    if (display->empty()) {
      tg->erase("displayName");
    } else {
      (*tg)["displayName"] = *display;
    }
  }
  // Replaces the whole object and merges nothing: sending just a path drops the stored
  // intervalSeconds.
  if (health) (*tg)["healthCheck"] = *health;
  (*tg)["updatedAt"] = Now();
  ctx->store.Replace(path, *tg);
  return Reply::JSON(200, *tg);
}

// Refused while a listener forwards to it; its targets go with it.
Reply DeleteTargetGroup(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  if (!ctx->store.Get(path)) return NotFound(path, "target group");
  const std::string project = r.vars.at("projectId");
  const std::string id = r.vars.at("targetGroupId");
  for (const auto& l : ctx->store.List(LBPath(project, "listeners"))) {
    // `l` is const, so operator[] cannot add a missing key; contains has to come first. A listener
    // still on its way out blocks the delete too.
    if (l.contains("defaultAction") && l["defaultAction"].value("targetGroupId", "") == id) {
      return ProblemReply(409, "CONFLICT", "listener " + l.value("id", std::string()) + " forwards to the target group",
                          path);
    }
  }
  ctx->store.Delete(path);
  return Reply::NoContent();
}

}  // namespace

// The handlers look first and store later, as with NameTaken followed by Put, and take no lock
// themselves. They depend on Guard holding the context's mutex for the whole run, so a new route
// must go through it too. Each lambda holds its own shared_ptr, which keeps the context alive as
// long as the route.
void InstallBalancers(FakePlatform::State& state, const Shared& ctx) {
  const std::string balancers = "/v1/projects/{projectId}/lb/load-balancers";
  const std::string balancer = balancers + "/{loadBalancerId}";
  state.AddBuiltin("POST", balancers, Guard(ctx, [ctx](const Request& r) { return CreateLoadBalancer(ctx, r); }));
  state.AddBuiltin("GET", balancer, Guard(ctx, [ctx](const Request& r) { return GetLoadBalancer(ctx, r); }));
  state.AddBuiltin("PATCH", balancer, Guard(ctx, [ctx](const Request& r) { return UpdateLoadBalancer(ctx, r); }));
  state.AddBuiltin("DELETE", balancer, Guard(ctx, [ctx](const Request& r) { return DeleteLoadBalancer(ctx, r); }));
  const std::string groups = "/v1/projects/{projectId}/lb/target-groups";
  // The names in braces are the keys the handlers pass to r.vars.at, so both must change together.
  const std::string group = groups + "/{targetGroupId}";
  state.AddBuiltin("POST", groups, Guard(ctx, [ctx](const Request& r) { return CreateTargetGroup(ctx, r); }));
  state.AddBuiltin("PATCH", group, Guard(ctx, [ctx](const Request& r) { return UpdateTargetGroup(ctx, r); }));
  state.AddBuiltin("DELETE", group, Guard(ctx, [ctx](const Request& r) { return DeleteTargetGroup(ctx, r); }));
}

}  // namespace lb

// Makes the one Context that all three installers, the control route and the hooks share; with
// separate ones, the settings would not reach the handlers. The context refers to state.store, so
// `state` must outlive the routes.
void InstallLoadBalancing(FakePlatform::State& state) {
  auto ctx = std::make_shared<lb::Context>(state.store);
  lb::InstallBalancers(state, ctx);
  lb::InstallListeners(state, ctx);
  lb::InstallTargets(state, ctx);
  // This route does not go through Guard, so it locks the context itself further down.
  state.AddControl("PUT", "/__fake/lb/settings", [ctx](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    if (!body || !body->is_object()) return BadBody(r.path);
    Fields f(*body);
    auto lower = f.Bool("lowerCaseProtocol");
    auto listener_reads = f.Int("listenerReadsAfterDelete");
    auto target_lists = f.Int("targetListsAfterDeregister");
    auto page = f.Int("targetPageSize");
    auto repeat = f.Bool("repeatTargetToken");
    // A page size of 0 would give empty pages whose next token never moves on. The two countdowns
    // have no such check because negative values mean "never goes".
    if (page && *page < 1) f.Fail("targetPageSize", "must be at least 1");
    if (!f.ok()) return f.Problem(r.path);
    // Taken after validation, so a refused request changes no setting, and held through the
    // answer, so the values shown belong together.
    std::lock_guard lock(ctx->mu);
    // Just the settings named in the body change, while the answer lists all five; an empty object
    // therefore reads them.
    if (lower) ctx->lower_case_protocol = *lower;
    // Applies to later deletes. A listener already leaving keeps the countdown it was given.
    if (listener_reads) ctx->listener_reads_after_delete = static_cast<int>(*listener_reads);
    if (target_lists) ctx->target_lists_after_deregister = static_cast<int>(*target_lists);
    if (page) ctx->target_page_size = static_cast<int>(*page);
    if (repeat) ctx->repeat_target_token = *repeat;
    return Reply::JSON(200, {{"lowerCaseProtocol", ctx->lower_case_protocol},
                             {"listenerReadsAfterDelete", ctx->listener_reads_after_delete},
                             {"targetListsAfterDeregister", ctx->target_lists_after_deregister},
                             {"targetPageSize", ctx->target_page_size},
                             {"repeatTargetToken", ctx->repeat_target_token}});
  });
  std::lock_guard lock(state.mu);
  // Both hooks lock the context's mutex, which is not recursive, so they must not run from within
  // a guarded handler.
  state.reset_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->Reset();
  });
  // Forgets the recorded replays but keeps the settings and countdowns, which the reset hook above
  // clears as well.
  state.replay_clear_hooks.push_back([ctx] {
    std::lock_guard held(ctx->mu);
    ctx->replays.Clear();
  });
}

}  // namespace fakeapi
