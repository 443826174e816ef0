// What the auto scaling area's source files share.
#ifndef VELMORA_TESTS_FAKEAPI_ASG_CONTEXT_H_
#define VELMORA_TESTS_FAKEAPI_ASG_CONTEXT_H_

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "tests/fakeapi/area_support.h"
#include "tests/fakeapi/replay_log.h"
#include "tests/fakeapi/state.h"
#include "tests/fakeapi/store.h"
#include "tests/fakeapi/walks.h"

namespace fakeapi::asg {

class Context {
 public:
  explicit Context(ObjectStore& store) : store(store) {}

  ObjectStore& store;
  std::mutex mu;  // held by every auto scaling handler for its whole run (GuardWith)
  ReplayLog replays;
  WalkMap walks;
  // Reads an owned front door shows "creating" or "updating" (or a
  // teardown "deleting") before it settles.
  int front_door_reads = 1;
  // Reads a deleted group shows "deleting" before it is gone; 0: gone at
  // once.
  int drain_reads = 0;
  // How the next front doors end instead of becoming active:
  // {"outcome": "error", "reason": ...} or {"outcome": "absent"}.
  std::deque<Json> front_door_outcomes;
  // Members added to every hook metadata and policy config object the
  // platform keeps (unless the writer set them), and one member it rewrites
  // ({"key": ..., "value": ...}), as the platform fills in defaults and
  // wire forms.
  Json added_members = Json::object();
  std::optional<Json> rewrite;

  std::optional<Json> Read(const std::string& path) { return ReadWalked(store, walks, 1, path); }
  void Begin(const std::string& path, Walk walk) { BeginWalk(store, walks, path, std::move(walk)); }

  void Reset() {
    replays.Clear();
    walks.clear();
    front_door_reads = 1;
    drain_reads = 0;
    front_door_outcomes.clear();
    added_members = Json::object();
    rewrite.reset();
  }
};

using Shared = std::shared_ptr<Context>;

inline Handler Guard(const Shared& ctx, Body body) { return GuardWith(ctx, std::move(body)); }

// "/v1/projects/<project>/asg/<rest>".
std::string AsgPath(const std::string& project, const std::string& rest);
// "arn:velmora:asg:<region>:<project>:<kind>/<id>".
std::string Arn(const std::string& project, const std::string& kind, const std::string& id);
// A document as the platform keeps it: an object gets the added members it
// lacks and the rewritten member; anything else stays as it is.
Json KeptDocument(const Context& ctx, Json document);

inline constexpr const char* kRegion = "region-1";
inline constexpr const char* kCaller = "user:fake";

void InstallTemplates(FakePlatform::State& state, const Shared& ctx);
void InstallGroups(FakePlatform::State& state, const Shared& ctx);
void InstallChildren(FakePlatform::State& state, const Shared& ctx);

}  // namespace fakeapi::asg

#endif  // VELMORA_TESTS_FAKEAPI_ASG_CONTEXT_H_
