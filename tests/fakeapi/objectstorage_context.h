// What the object storage area's source files share.
#ifndef VELMORA_TESTS_FAKEAPI_OBJECTSTORAGE_CONTEXT_H_
#define VELMORA_TESTS_FAKEAPI_OBJECTSTORAGE_CONTEXT_H_

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "tests/fakeapi/area_support.h"
#include "tests/fakeapi/replay_log.h"
#include "tests/fakeapi/state.h"
#include "tests/fakeapi/store.h"
#include "tests/fakeapi/walks.h"

namespace fakeapi::objectstorage {

// How the next bucket create ends instead of becoming available.
struct CreateOutcome {
  std::string outcome;  // "error", "stuck" (stays creating), "missing" (never stored)
  std::string status_message;
};

class Context {
 public:
  explicit Context(ObjectStore& store) : store(store) {}

  ObjectStore& store;
  std::mutex mu;  // held by every object storage handler for its whole run (GuardWith)
  ReplayLog replays;
  WalkMap walks;
  int reads_per_step = 1;
  // Reads a new bucket answers 404 before it shows.
  int not_found_reads = 1;
  // Keys per listing; 0: all of them.
  int keys_page_size = 0;
  std::map<std::string, int> hidden;  // bucket path -> 404 reads left
  std::deque<CreateOutcome> create_outcomes;
  int blocked_deletes = 0;  // next deletes that end delete_blocked

  std::optional<Json> Read(const std::string& path) { return ReadWalked(store, walks, reads_per_step, path); }
  void Begin(const std::string& path, Walk walk) { BeginWalk(store, walks, path, std::move(walk)); }

  void Reset() {
    replays.Clear();
    walks.clear();
    reads_per_step = 1;
    not_found_reads = 1;
    keys_page_size = 0;
    hidden.clear();
    create_outcomes.clear();
    blocked_deletes = 0;
  }
};

using Shared = std::shared_ptr<Context>;

inline Handler Guard(const Shared& ctx, Body body) { return GuardWith(ctx, std::move(body)); }

inline constexpr const char* kRegion = "region-1";

void InstallBuckets(FakePlatform::State& state, const Shared& ctx);
void InstallAccessKeys(FakePlatform::State& state, const Shared& ctx);

}  // namespace fakeapi::objectstorage

#endif  // VELMORA_TESTS_FAKEAPI_OBJECTSTORAGE_CONTEXT_H_
