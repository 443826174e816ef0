// What the secrets area's source files share.
#ifndef VELMORA_TESTS_FAKEAPI_SECRETS_CONTEXT_H_
#define VELMORA_TESTS_FAKEAPI_SECRETS_CONTEXT_H_

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "tests/fakeapi/area_support.h"
#include "tests/fakeapi/replay_log.h"
#include "tests/fakeapi/state.h"
#include "tests/fakeapi/store.h"

namespace fakeapi::secrets {

class Context {
 public:
  explicit Context(ObjectStore& store) : store(store) {}

  ObjectStore& store;
  std::mutex mu;  // held by every secrets handler for its whole run (GuardWith)
  ReplayLog replays;
  // Members the next rotation puts store and answer in place of what they
  // were sent ({"scheduleCron": ...}), as a platform that rewrites them.
  std::deque<Json> rotation_rewrites;

  void Reset() {
    replays.Clear();
    rotation_rewrites.clear();
  }
};

using Shared = std::shared_ptr<Context>;

inline Handler Guard(const Shared& ctx, Body body) { return GuardWith(ctx, std::move(body)); }

inline constexpr const char* kRegion = "region-1";
inline constexpr const char* kCaller = "user:fake";

// "/v1/projects/<project>/secrets/<secret>".
std::string SecretPath(const std::string& project, const std::string& secret);

void InstallSecretRoutes(FakePlatform::State& state, const Shared& ctx);
void InstallVersionRoutes(FakePlatform::State& state, const Shared& ctx);

}  // namespace fakeapi::secrets

#endif  // VELMORA_TESTS_FAKEAPI_SECRETS_CONTEXT_H_
