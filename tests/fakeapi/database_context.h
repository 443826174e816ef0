// What the database area's source files share.
#ifndef VELMORA_TESTS_FAKEAPI_DATABASE_CONTEXT_H_
#define VELMORA_TESTS_FAKEAPI_DATABASE_CONTEXT_H_

#include <deque>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <string_view>

#include "tests/fakeapi/area_support.h"
#include "tests/fakeapi/replay_log.h"
#include "tests/fakeapi/state.h"
#include "tests/fakeapi/store.h"
#include "tests/fakeapi/walks.h"

namespace fakeapi::database {

class Context {
 public:
  explicit Context(ObjectStore& store) : store(store) {}

  ObjectStore& store;
  std::mutex mu;  // held by every database handler for its whole run (GuardWith)
  ReplayLog replays;
  int reads_per_step = 1;
  WalkMap walks;
  // How the next created instances end ("failed" with a reason), in order;
  // empty: they become available.
  std::deque<std::string> failures;
  // The same for the next created snapshots.
  std::deque<std::string> snapshot_failures;
  // How the next blue/green creates and switchovers end instead of
  // succeeding: {"status": ..., "statusReason": ...}.
  std::deque<Json> create_outcomes;
  std::deque<Json> switchover_outcomes;

  std::optional<Json> Read(const std::string& path) { return ReadWalked(store, walks, reads_per_step, path); }
  void Begin(const std::string& path, Walk walk) { BeginWalk(store, walks, path, std::move(walk)); }

  void Reset() {
    replays.Clear();
    reads_per_step = 1;
    walks.clear();
    failures.clear();
    snapshot_failures.clear();
    create_outcomes.clear();
    switchover_outcomes.clear();
  }
};

using Shared = std::shared_ptr<Context>;

inline Handler Guard(const Shared& ctx, Body body) { return GuardWith(ctx, std::move(body)); }

// The path of a project's database collection ("subnet-groups", ...).
std::string CollectionPath(const std::string& project, std::string_view collection);
// "arn:velmora:db:<region>:<project>:<kind>/<name>".
std::string Arn(const std::string& project, std::string_view kind, const std::string& name);

inline constexpr const char* kRegion = "region-1";
inline constexpr const char* kCaller = "user:fake";

void InstallGroups(FakePlatform::State& state, const Shared& ctx);
void InstallInstances(FakePlatform::State& state, const Shared& ctx);
void InstallSnapshots(FakePlatform::State& state, const Shared& ctx);
void InstallBlueGreen(FakePlatform::State& state, const Shared& ctx);
void InstallCatalogues(FakePlatform::State& state, const Shared& ctx);
// A bare major as its latest minor, an exact version as it is; nullopt for
// a version the catalogue does not have.
std::optional<std::string> ResolveVersion(const std::string& version);

}  // namespace fakeapi::database

#endif  // VELMORA_TESTS_FAKEAPI_DATABASE_CONTEXT_H_
