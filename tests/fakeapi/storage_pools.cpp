// Storage pools of the local node, by name, and the node storage intents
// that queue their changes. A create answers 201 with the pool, or, when an
// outcome is queued, 202 with an intent that walks pending, running and then
// done (the pool exists) or error (it does not). Extend and shrink answer
// 200 with the pool (or 202 when queued); the pool lists its device paths
// sorted, not in the order sent. A delete answers 202 with an intent.
#include <algorithm>
#include <utility>
#include <vector>

#include "base/text.h"
#include "tests/fakeapi/storage_context.h"

namespace fakeapi::compute {
namespace {

// Keeps storage pools by name and answers their changes either directly or through an intent. Each
// handler decides from the outcome queue which way to go and makes any change to the pool record
// itself; QueueIntent then stores a separate intent record and begins its walk. The pool and its
// intent are linked by nothing but that order of calls: the walk changes the intent, not the pool.
// Device paths and byte counts are derived together in WithDisks, for new and resized pools alike.
constexpr const char* kPools = "/v1/storage-pools";
constexpr const char* kIntents = "/v1/node-storage-intents";
constexpr long long kDiskBytes = 100LL * 1024 * 1024 * 1024;
constexpr const char* kNode = "node-1";

std::string PoolPath(const std::string& name) { return std::string(kPools) + "/" + name; }

// The one place that sets the disk list and the totals, so they cannot drift apart. Each disk
// counts as kDiskBytes whatever its path: two disks give 2 * 107374182400 = 214748364800 total
// bytes, all available when usedBytes is 0. The caller's record must already hold usedBytes, or it
// counts as 0.
Json WithDisks(Json pool, std::vector<std::string> disks) {
  std::sort(disks.begin(), disks.end());
  pool["devicePaths"] = disks;
  const long long total = kDiskBytes * static_cast<long long>(disks.size());
  pool["totalBytes"] = total;
  pool["availableBytes"] = total - pool.value("usedBytes", 0LL);
  return pool;
}

// A queued intent for `op` on the node, walking to done or, with a reason,
// to error.
Json QueueIntent(const Shared& ctx, const std::string& op, const std::optional<std::string>& error) {
  const std::string id = NewID("nsi-");
  const std::string now = Now();
  Json intent = {{"actor", kCaller}, {"createdAt", now}, {"id", id},           {"nodeId", kNode},
                 {"op", op},         {"state", "pending"}, {"updatedAt", now}};
  const std::string path = std::string(kIntents) + "/" + id;
  // The record has to be in the store before the walk begins, as Begin is given just its path. The
  // first step repeats the stored "pending" state.
  ctx->store.Put(path, intent);
  Walk walk;
  walk.steps = {{{"state", "pending"}}, {{"state", "running"}}};
  // The presence of `error` picks the end, and its text becomes the intent's error member. Without
  // it the intent ends in "done".
  walk.end = error ? Json{{"state", "error"}, {"error", *error}} : Json{{"state", "done"}};
  ctx->Begin(path, std::move(walk));
  return *ctx->store.Get(path);
}

Reply CreatePool(const Shared& ctx, Outcomes& outcomes, const Request& r) {
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  const std::string name = f.Required("name");
  auto disks = f.Strings("disks");
  // The missing-field message is added while no other failure is recorded. Either way a body
  // without disks fails the f.ok() test below, which is what allows `*disks` to be dereferenced
  // later.
  if (!disks && f.ok()) f.Fail("disks", "is required");
  if (disks && disks->empty()) f.Fail("disks", "must not be empty");
  auto driver = f.String("driver");
  if (driver && *driver != "lvm-thin") f.Fail("driver", "must be \"lvm-thin\"");
  auto node = f.String("nodeId");
  // The results are dropped: these members leave no trace in the pool's record.
  f.Bool("createStorageClass");
  f.Bool("forceWipe");
  f.String("storageClassName");
  if (!f.ok()) return f.Problem(r.path, "INVALID_INPUT");
  // The name is the pool's key in the store. Testing it before the queue is touched leaves a
  // queued outcome in place when the create is refused.
  if (ctx->store.Get(PoolPath(name))) {
    return ProblemReply(409, "ALREADY_EXISTS", "storage pool " + base::Quote(name) + " already exists", r.path);
  }
  Json pool = WithDisks({{"driver", "lvm-thin"},
                         {"id", NewID("pool-")},
                         {"lastPolledAt", Now()},
                         {"name", name},
                         {"nodeId", node.value_or(kNode)},
                         {"state", "healthy"},
                         {"usedBytes", 0},
                         {"volumeGroup", name}},
                        *disks);
  // With nothing queued for creates, the pool is stored and returned with 201, and no intent is
  // made.
  auto queued = outcomes.Take({"queued", "queued-error"});
  if (!queued) {
    ctx->store.Put(PoolPath(name), pool);
    return Reply::JSON(201, pool);
  }
  // Left empty for "queued", so that the intent ends in "done". For "queued-error" the pool is not
  // stored, and its name stays free for another create.
  std::optional<std::string> error;
  if (queued->kind == "queued-error") {
    error = queued->state_reason.empty() ? "device /dev/sdb is mounted" : queued->state_reason;
  } else {
    ctx->store.Put(PoolPath(name), pool);  // being built; there once the intent is done
  }
  return Reply::JSON(202, QueueIntent(ctx, "create-pool", error));
}

Reply Resize(const Shared& ctx, Outcomes& outcomes, const Request& r, bool extend) {
  const std::string path = PoolPath(r.vars.at("name"));
  auto pool = ctx->store.Get(path);
  if (!pool) return NotFound(r.path, "storage pool " + base::Quote(r.vars.at("name")));
  auto body = ObjectBody(r);
  if (!body) return BadBody(r.path);
  Fields f(*body);
  auto disks = f.Strings("disks");
  if (!disks && f.ok()) f.Fail("disks", "is required");
  if (extend) f.Bool("forceWipe");
  if (!f.ok()) return f.Problem(r.path, "INVALID_INPUT");
  // QueueIntent writes the intent alone, so a queued resize leaves the pool's disks and totals as
  // they were.
  if (outcomes.Take({"resize-queued"})) {
    return Reply::JSON(202, QueueIntent(ctx, extend ? "extend-pool" : "shrink-pool", std::nullopt));
  }
  std::vector<std::string> now = pool->value("devicePaths", std::vector<std::string>{});
  // Shrinking passes over paths the pool does not have: with /dev/sda and /dev/sdb in the pool, a
  // shrink by /dev/sdb and /dev/sdx leaves /dev/sda and a total of 107374182400 bytes. The search
  // is repeated for each path because a change to the vector can invalidate earlier iterators.
  for (const auto& d : *disks) {
    auto it = std::find(now.begin(), now.end(), d);
    if (extend) {
      now.push_back(d);
    } else if (it != now.end()) {
      now.erase(it);
    }
  }
  Json changed = WithDisks(*pool, now);
  ctx->store.Replace(path, changed);
  return Reply::JSON(200, changed);
}

Reply DeletePool(const Shared& ctx, Outcomes& outcomes, const Request& r) {
  const std::string name = r.vars.at("name");
  if (!ctx->store.Get(PoolPath(name))) return NotFound(r.path, "storage pool " + base::Quote(name));
  // A queued "delete-error" keeps the pool and gives the intent its reason. Otherwise the pool
  // leaves the store here, before the intent has walked to "done", so a read of it is answered
  // with 404 straight away.
  std::optional<std::string> error;
  if (auto o = outcomes.Take({"delete-error"})) {
    error = o->state_reason.empty() ? "the pool still holds volumes" : o->state_reason;
  } else {
    ctx->store.Delete(PoolPath(name));
  }
  return Reply::JSON(202, QueueIntent(ctx, "delete-pool", error));
}

}  // namespace

void InstallStoragePools(FakePlatform::State& state, const Shared& ctx) {
  auto outcomes =
      InstallOutcomes(state, ctx, "pool-outcomes", {"queued", "queued-error", "resize-queued", "delete-error"});
  auto add = [&](const char* method, const std::string& pattern, std::function<Reply(const Request&)> fn) {
    state.AddBuiltin(method, pattern, Guard(ctx, std::move(fn)));
  };
  const std::string one = std::string(kPools) + "/{name}";
  add("POST", kPools, [ctx, outcomes](const Request& r) { return CreatePool(ctx, *outcomes, r); });
  add("GET", one, [ctx](const Request& r) {
    auto pool = ctx->store.Get(PoolPath(r.vars.at("name")));
    return pool ? Reply::JSON(200, *pool) : NotFound(r.path, "storage pool " + base::Quote(r.vars.at("name")));
  });
  add("POST", one + "/actions/extend",
      [ctx, outcomes](const Request& r) { return Resize(ctx, *outcomes, r, true); });
  add("POST", one + "/actions/shrink",
      [ctx, outcomes](const Request& r) { return Resize(ctx, *outcomes, r, false); });
  add("DELETE", one, [ctx, outcomes](const Request& r) { return DeletePool(ctx, *outcomes, r); });
  // Intents are read through ctx->Read because they walk; pools do not, and come straight from the
  // store.
  add("GET", std::string(kIntents) + "/{id}", [ctx](const Request& r) {
    auto intent = ctx->Read(std::string(kIntents) + "/" + r.vars.at("id"));
    return intent ? Reply::JSON(200, *intent) : NotFound(r.path, "intent " + base::Quote(r.vars.at("id")));
  });
}

}  // namespace fakeapi::compute
