// What the database area's source files share.
#ifndef VELMORA_TESTS_FAKEAPI_DATABASE_CONTEXT_H_
#define VELMORA_TESTS_FAKEAPI_DATABASE_CONTEXT_H_

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "tests/fakeapi/area_support.h"
#include "tests/fakeapi/replay_log.h"
#include "tests/fakeapi/state.h"
#include "tests/fakeapi/store.h"

namespace fakeapi::database {

class Context {
 public:
  explicit Context(ObjectStore& store) : store(store) {}

  ObjectStore& store;
  std::mutex mu;  // held by every database handler for its whole run (GuardWith)
  ReplayLog replays;

  void Reset() { replays.Clear(); }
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

}  // namespace fakeapi::database

#endif  // VELMORA_TESTS_FAKEAPI_DATABASE_CONTEXT_H_
