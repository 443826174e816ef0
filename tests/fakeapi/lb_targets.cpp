// The targets registered in a target group, listed in pages.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/fakeapi/lb_context.h"

namespace fakeapi::lb {
namespace {

// Built from the route's variables because the request path goes on with "/targets" and maybe an
// action.
std::string GroupPath(const Request& r) {
  return LBPath(r.vars.at("projectId"), "target-groups/" + r.vars.at("targetGroupId"));
}

// The address an instance or network interface target resolves to.
std::string ResolvedAddress(const std::string& target) {
  return "10.0.1." + std::to_string(10 + std::hash<std::string>{}(target) % 200);
}

Reply Register(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string group_path = GroupPath(r);
  auto group = ctx->store.Get(group_path);
  if (!group) return NotFound(group_path, "target group");
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string target = f.Required("targetId");
  auto port = f.Int("port");
  auto type = f.String("targetType");
  auto address = f.String("ipAddress");
  auto weight = f.Int("weight");
  if (!port || *port < 1 || *port > 65535) f.Fail("port", "must be between 1 and 65535");
  static const std::vector<std::string> kTypes = {"ip", "instance", "network-interface", "auto-scaling-group"};
  if (type && std::find(kTypes.begin(), kTypes.end(), *type) == kTypes.end())
    f.Fail("targetType", "must be ip, instance, network-interface or auto-scaling-group");
  if (weight && (*weight < 0 || *weight > 1000)) f.Fail("weight", "must be between 0 and 1000");
  if (!f.ok()) return f.Problem(path);
  // The request's type wins, then the group's, then "ip". It decides the address fields below even
  // when the answer leaves the type out.
  const std::string effective = type.value_or(group->value("targetType", std::string("ip")));
  Json t = {{"enabled", true},
            {"healthState", "initial"},
            {"port", *port},
            {"registeredAt", Now()},
            {"targetGroupId", r.vars.at("targetGroupId")},
            {"targetId", target}};
  // The answer names the type only when the request did.
  if (type) t["targetType"] = *type;
  if (weight) t["weight"] = *weight;
  // An address in the request comes first. Otherwise an "ip" target is its own address, instances
  // and network interfaces get a made-up one, and an auto-scaling group gets none.
  if (address && !address->empty()) {
    t["ipAddress"] = *address;
  } else if (effective == "ip") {
    t["ipAddress"] = target;
  } else if (effective == "instance" || effective == "network-interface") {
    t["ipAddress"] = ResolvedAddress(target);
  }
  if (effective == "instance") t["instanceId"] = target;
  // The key is the target id alone; the port is not part of it.
  const std::string target_path = group_path + "/targets/" + target;
  // Registering again cancels a pending removal. Otherwise a later list would finish the old
  // countdown and delete the new target.
  ctx->leaving.erase(target_path);
  ctx->store.Put(target_path, t);
  return Reply::JSON(201, t);
}

Reply Deregister(const Shared& ctx, const Request& r) {
  const std::string group_path = GroupPath(r);
  if (!ctx->store.Get(group_path)) return NotFound(group_path, "target group");
  auto body = ObjectBody(r);
  if (!body) return BadBody(NormalizePath(r.path));
  Fields f(*body);
  const std::string target = f.Required("targetId");
  if (!f.ok()) return f.Problem(NormalizePath(r.path));
  const std::string target_path = group_path + "/targets/" + target;
  // A target on its way out is still listed but counts as gone here, so deregistering it twice
  // answers 404.
  if (!ctx->store.Get(target_path) || ctx->leaving.contains(target_path)) return NotFound(target_path, "target");
  if (ctx->target_lists_after_deregister == 0) {
    ctx->store.Delete(target_path);
  } else {
    // The stored target is not changed, so lists show it as before; "draining" appears in this
    // answer alone.
    ctx->leaving[target_path] = ctx->target_lists_after_deregister;
  }
  return Reply::JSON(202, {{"targetId", target}, {"state", "draining"}});
}

// Pages of `targetPageSize` (or a smaller `limit`); a page token is the
// index of the next target. A deregistered target is listed a few more
// times, then leaves.
Reply List(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  const std::string group_path = GroupPath(r);
  if (!ctx->store.Get(group_path)) return NotFound(group_path, "target group");
  std::size_t size = static_cast<std::size_t>(ctx->target_page_size);
  if (const std::string limit = r.Param("limit"); !limit.empty()) {
    try {
      // The limit can shrink a page but not enlarge it: with a page size of 2, a limit of 50 gives
      // 2, and 0 or -5 gives 1. std::stoi throws for text without a number and for one out of
      // range, and both end in the 400.
      size = std::min(size, static_cast<std::size_t>(std::max(1, std::stoi(limit))));
    } catch (const std::exception&) {
      return ProblemReply(400, "INVALID_ARGUMENT", "limit must be a number", path);
    }
  }
  std::size_t from = 0;
  if (const std::string token = r.Param("page_token"); !token.empty()) {
    try {
      from = static_cast<std::size_t>(std::stoul(token));
    } catch (const std::exception&) {
      return ProblemReply(400, "INVALID_ARGUMENT", "bad page_token", path);
    }
  }
  // Taken once before the loop, so removing a target below does not shift the indexes of this
  // page.
  const std::vector<Json> all = ctx->store.List(path);
  Json items = Json::array();
  for (std::size_t i = from; i < all.size() && i < from + size; ++i) {
    items.push_back(all[i]);
    const std::string target_path = path + "/" + all[i].value("targetId", std::string());
    // Counts just the lists whose page holds the target. With a countdown of 1 this list still
    // shows it and then removes it, so the next one doesn't. A negative countdown fails the test
    // and the target stays.
    if (auto it = ctx->leaving.find(target_path); it != ctx->leaving.end() && it->second > 0 && --it->second == 0) {
      ctx->leaving.erase(it);
      ctx->store.Delete(target_path);
    }
  }
  Json page = {{"items", items}};
  if (ctx->repeat_target_token) {
    // The token stays the same, "2" for a size of 2, on the last page too, so a client that simply
    // follows tokens never finishes.
    page["nextPageToken"] = std::to_string(size);
  } else if (from + size < all.size()) {
    page["nextPageToken"] = std::to_string(from + size);
  }
  return Reply::JSON(200, page);
}

}  // namespace

// The GET needs Guard as much as the actions do, since listing counts down and removes targets.
void InstallTargets(FakePlatform::State& state, const Shared& ctx) {
  const std::string targets = "/v1/projects/{projectId}/lb/target-groups/{targetGroupId}/targets";
  state.AddBuiltin("GET", targets, Guard(ctx, [ctx](const Request& r) { return List(ctx, r); }));
  state.AddBuiltin("POST", targets + "/actions/register", Guard(ctx, [ctx](const Request& r) { return Register(ctx, r); }));
  state.AddBuiltin("POST", targets + "/actions/deregister",
                   Guard(ctx, [ctx](const Request& r) { return Deregister(ctx, r); }));
}

}  // namespace fakeapi::lb
