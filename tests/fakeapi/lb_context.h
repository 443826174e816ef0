// What the load-balancing area's source files share: its knobs, the
// objects on their way out and the Idempotency-Key rule.
#ifndef VELMORA_TESTS_FAKEAPI_LB_CONTEXT_H_
#define VELMORA_TESTS_FAKEAPI_LB_CONTEXT_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "tests/fakeapi/area_support.h"
#include "tests/fakeapi/replay_log.h"
#include "tests/fakeapi/state.h"
#include "tests/fakeapi/store.h"

namespace fakeapi::lb {

struct Context {
  explicit Context(ObjectStore& s) : store(s) {}
  ObjectStore& store;
  std::mutex mu;  // held by every handler of the area for its whole run
  ReplayLog replays;

  // Listeners answer their protocol in lower case ("http").
  bool lower_case_protocol = false;
  // Reads of a deleted listener that still show it ("deleting") before it
  // answers 404; negative: it never goes.
  int listener_reads_after_delete = 2;
  // Lists of a group that still show a deregistered target before it
  // leaves; negative: it never leaves.
  int target_lists_after_deregister = 1;
  // Targets per page of a group's list (a `limit` below it wins).
  int target_page_size = 2;
  // Every page of a target list names the same next token.
  bool repeat_target_token = false;

  // Objects on their way out, by path: reads (listeners) or lists (targets)
  // left before they are removed.
  std::map<std::string, int> leaving;

  void Reset() {
    replays.Clear();
    lower_case_protocol = false;
    listener_reads_after_delete = 2;
    target_lists_after_deregister = 1;
    target_page_size = 2;
    repeat_target_token = false;
    leaving.clear();
  }
};

using Shared = std::shared_ptr<Context>;

inline Handler Guard(const Shared& ctx, Body body) { return GuardWith(ctx, std::move(body)); }

// "/v1/projects/<project>/lb/<collection>".
std::string LBPath(const std::string& project, std::string_view collection);
// "arn:velmora:lb:region-1:<project>:<kind>/<id>".
std::string LBArn(const std::string& project, std::string_view kind, const std::string& id);

inline constexpr const char* kRegion = "region-1";

void InstallBalancers(FakePlatform::State& state, const Shared& ctx);
void InstallListeners(FakePlatform::State& state, const Shared& ctx);
void InstallTargets(FakePlatform::State& state, const Shared& ctx);

}  // namespace fakeapi::lb

#endif  // VELMORA_TESTS_FAKEAPI_LB_CONTEXT_H_
