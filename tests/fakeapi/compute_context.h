// What the compute area's source files share: the knobs, the walks of
// objects through asynchronous states, request-body reading and the
// platform's identifier and time formats.
#ifndef VELMORA_TESTS_FAKEAPI_COMPUTE_CONTEXT_H_
#define VELMORA_TESTS_FAKEAPI_COMPUTE_CONTEXT_H_

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fakeapi/area_support.h"
#include "tests/fakeapi/replay_log.h"
#include "tests/fakeapi/state.h"
#include "tests/fakeapi/store.h"
#include "tests/fakeapi/walks.h"

namespace fakeapi::compute {

// How the next created instance ends, instead of its usual walk.
struct InstanceOutcome {
  bool stuck = false;        // never leaves "creating"
  std::string state_reason;  // otherwise: ends in "error" with this reason
};

class Context {
 public:
  explicit Context(ObjectStore& store) : store(store) {}

  ObjectStore& store;
  std::mutex mu;  // held by every compute handler for its whole run (Guard)
  int reads_per_step = 1;
  std::deque<InstanceOutcome> outcomes;
  std::map<std::string, Walk> walks;  // by object path
  ReplayLog replays;
  int next_host = 10;  // the last octet of the next private address

  // The object at `path` as a GET sees it: a read of its walk, if any, which
  // may move it on or remove it. nullopt when there is no object.
  std::optional<Json> Read(const std::string& path);
  // Applies walk.steps[0] to the stored object and starts `walk` on it,
  // in place of any walk it had.
  void Begin(const std::string& path, Walk walk);
  // Merges `patch` into the stored object (with a new updatedAt, then
  // `settle` when given) and returns it.
  Json Change(const std::string& path, const Json& patch,
              const std::function<Json(Json)>& settle = {});
  // Knobs and walks back to their defaults; seeds the catalog again.
  void Reset();
};

using Shared = std::shared_ptr<Context>;

// A handler that runs `body` with ctx->mu held, answers a body member of the
// wrong JSON type with 400, and for POST applies the Idempotency-Key rule
// (a 2xx answer is kept and replayed for the same key on the same path).
Handler Guard(const Shared& ctx, Body body);

inline constexpr const char* kRegion = "region-1";
inline constexpr const char* kZone = "region-1a";
inline constexpr const char* kCaller = "user:fake";
inline constexpr const char* kSystemProject = "p-system";

// The path of a project's compute collection ("instances", "volumes", ...).
std::string ProjectPath(const std::string& project, std::string_view collection);
std::string NicPath(const std::string& project, const std::string& nic_id);
inline constexpr const char* kInstanceTypes = "/v1/compute/instance-types";

// The parts of the area, each registering its routes.
void InstallInstances(FakePlatform::State& state, const Shared& ctx);
void InstallCatalog(FakePlatform::State& state, const Shared& ctx);
void InstallKeys(FakePlatform::State& state, const Shared& ctx);
// Created volumes, their changes, deletes, attachments (storage_volumes.cpp).
void InstallVolumes(FakePlatform::State& state, const Shared& ctx);
// The global images and instance types every fake starts with.
void SeedCatalog(ObjectStore& store);
// An Image record with defaults for every required member that `image` lacks.
Json CompleteImage(Json image);

}  // namespace fakeapi::compute

#endif  // VELMORA_TESTS_FAKEAPI_COMPUTE_CONTEXT_H_
