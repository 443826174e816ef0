// The operator's meta floating-IP pools under /v1/admin/network: listed
// whole (optionally of one region), created "active", set active or
// draining by a PATCH, removed by a DELETE. A caller who is no platform
// administrator (POST /__fake/network/admin {"admin": false}) gets 403.
#include <memory>
#include <string>

#include "base/text.h"
#include "tests/fakeapi/network_blocks.h"
#include "tests/fakeapi/network_context.h"

namespace fakeapi::network {
namespace {

using fakeapi::BadBody;
using fakeapi::NewID;
using fakeapi::NotFound;
using fakeapi::ObjectBody;

// Keeps the operator's address pools in the shared object store, outside any project, and answers
// the four admin calls on them. A request passes Guard, which takes the area's lock, then
// AdminOnly, which looks at one shared flag, and only then reaches the handler. A control path
// flips that flag and a reset hook restores it, both under the same lock. Pools have no walks: a
// create, a state change or a removal is complete when its reply is sent. The trailing "/" lets
// this constant serve both as the prefix to list and as the stem an id is appended to.
constexpr const char* kPools = "/v1/admin/network/meta-fip-pools/";

// One instance is shared by the four handlers, the control and the reset hook, and it is read and
// written under ctx->base.mu.
struct Admin {
  bool admin = true;
};

Reply Forbidden(const Request& r) {
  return ProblemReply(403, "FORBIDDEN", "only platform administrators may manage meta floating-IP pools",
                      NormalizePath(r.path));
}

Reply ListPools(const Shared& ctx, const Request& r) {
  const std::string region = r.Param("region");
  Json items = Json::array();
  for (const Json& pool : ctx->base.store.List(kPools)) {
    // No region parameter lists the pools of every region.
    if (region.empty() || pool.value("region", "") == region) items.push_back(pool);
  }
  return Reply::JSON(200, {{"items", items}});
}

Reply CreatePool(const Shared& ctx, const Request& r) {
  const std::string path = NormalizePath(r.path);
  auto body = ObjectBody(r);
  if (!body) return BadBody(path);
  Fields f(*body);
  const std::string cidr = f.Required("cidr");
  auto region = f.String("region");
  auto carve = f.Int("carvePrefix");
  if (!f.ok()) return f.Problem(path);
  auto block = ParseBlock(cidr, false);
  if (!block) return ProblemReply(400, "INVALID_ARGUMENT", "cidr " + base::Quote(cidr) + " is no IPv4 block", path);
  // Both ends are allowed: 16 and 28 pass, 15 and 29 get the 422. Left out, the prefix is stored
  // as 24.
  if (carve && (*carve < 16 || *carve > 28)) {
    return ProblemReply(422, "CARVE_PREFIX", "carvePrefix must be between 16 and 28", path);
  }
  const std::string in_region = region && !region->empty() ? *region : std::string(compute::kRegion);
  for (const Json& other : ctx->base.store.List(kPools)) {
    auto taken = ParseBlock(other.value("cidr", ""));
    if (other.value("region", "") == in_region && taken && taken->Overlaps(*block)) {
      return ProblemReply(409, "CIDR_OVERLAP", cidr + " overlaps meta-pool " + other.value("id", ""), path);
    }
  }
  Json pool = {{"id", NewID("metafip-")},
               {"cidr", cidr},
               {"region", in_region},
               {"carvePrefix", carve.value_or(24)},
               {"state", "active"},
               {"createdAt", PlatformTime()},
               {"createdBy", compute::kCaller}};
  ctx->base.store.Put(kPools + pool["id"].get<std::string>(), pool);
  return Reply::JSON(201, pool);
}

Reply UpdatePool(const Shared& ctx, const Request& r) {
  const std::string id = r.vars.at("poolId");
  // Existence comes before the body, so an unknown pool is a 404 even when the body is bad as
  // well.
  if (!ctx->base.store.Get(kPools + id)) return NotFound(r.path, "meta-pool " + base::Quote(id));
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  const std::string state = f.Required("state");
  // Either state may follow either, so a draining pool can be made active again.
  if (!state.empty() && state != "active" && state != "draining") f.Fail("state", "must be active or draining");
  if (!f.ok()) return f.Problem(r.path);
  return Reply::JSON(200, ctx->base.Change(kPools + id, {{"state", state}}));
}

// `handler` for administrators only.
std::function<Reply(const Shared&, const Request&)> AdminOnly(
    std::shared_ptr<Admin> admin, std::function<Reply(const Shared&, const Request&)> handler) {
  // The flag is looked up on each call, not when the handler is built, so a switch by the control
  // applies from the next request on. Guard has to be the outer wrapper, because its lock is what
  // covers this read.
  return [admin = std::move(admin), handler = std::move(handler)](const Shared& c, const Request& r) {
    return admin->admin ? handler(c, r) : Forbidden(r);
  };
}

}  // namespace

void InstallMetaPools(FakePlatform::State& state, const Shared& ctx) {
  auto admin = std::make_shared<Admin>();
  const std::string all = "/v1/admin/network/meta-fip-pools";
  const std::string one = all + "/{poolId}";
  state.AddBuiltin("GET", all, Guard(ctx, AdminOnly(admin, ListPools)));
  state.AddBuiltin("POST", all, Guard(ctx, AdminOnly(admin, CreatePool)));
  state.AddBuiltin("PATCH", one, Guard(ctx, AdminOnly(admin, UpdatePool)));
  state.AddBuiltin("DELETE", one, Guard(ctx, AdminOnly(admin, [](const Shared& c, const Request& r) {
                                          const std::string id = r.vars.at("poolId");
                                          // The pool is removed at once, without a "deleting"
                                          // state, so a second DELETE gets the 404.
                                          if (!c->base.store.Delete(kPools + id)) {
                                            return NotFound(r.path, "meta-pool " + base::Quote(id));
                                          }
                                          return Reply::NoContent();
                                        })));
  // {"admin": false}: the caller is no platform administrator from now on.
  state.AddControl("POST", "/__fake/network/admin", [ctx, admin](const Request& r) -> std::optional<Reply> {
    auto body = r.JsonBody();
    // On a body without "admin", operator[] adds a null member, which is no boolean and so ends in
    // the same 400.
    if (!body || !body->is_object() || !(*body)["admin"].is_boolean()) return fakeapi::BadBody(r.path);
    // Controls are not wrapped in Guard, so this one takes the area's lock itself.
    std::lock_guard lock(ctx->base.mu);
    admin->admin = (*body)["admin"].get<bool>();
    return Reply::JSON(200, *body);
  });
  std::lock_guard lock(state.mu);
  // The flag is no member of Context, so it needs a hook of its own; without it one test's
  // {"admin": false} would carry over into the next.
  state.reset_hooks.push_back([ctx, admin] {
    std::lock_guard held(ctx->base.mu);
    admin->admin = true;
  });
}

}  // namespace fakeapi::network
