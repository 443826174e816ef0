// What the tenancy area's source files share: the lock every handler holds,
// the Idempotency-Key replays, request-body reading and the platform's
// identifier and time formats.
#ifndef VELMORA_TESTS_FAKEAPI_PLATFORM_CONTEXT_H_
#define VELMORA_TESTS_FAKEAPI_PLATFORM_CONTEXT_H_

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fakeapi/area_support.h"
#include "tests/fakeapi/replay_log.h"
#include "tests/fakeapi/state.h"
#include "tests/fakeapi/store.h"

namespace fakeapi::platform {

class Context {
 public:
  explicit Context(ObjectStore& store) : store(store) {}

  ObjectStore& store;
  std::mutex mu;  // held by every handler of the area for its whole run
  ReplayLog replays;
  // Services that tenants still use: switching one off is refused.
  std::set<std::string> services_in_use;
  // A project's usage by dimension, shown in its effective quotas.
  std::map<std::string, std::map<std::string, long long>> usage;

  // Knobs back to their defaults; seeds the catalog again.
  void Reset();
};

using Shared = std::shared_ptr<Context>;
using Body = std::function<Reply(const Request&)>;

// The area's handlers serialised on the context's lock, with the
// Idempotency-Key rule (area_support.h).
inline Handler Guard(const Shared& ctx, Body body) { return GuardWith(ctx, std::move(body)); }

using fakeapi::BadBody;
using fakeapi::Fields;
using fakeapi::NewID;
using fakeapi::NotFound;
using fakeapi::Now;
using fakeapi::ObjectBody;

inline constexpr const char* kCaller = "u-fake";
inline constexpr const char* kRegion = "region-1";

// Where the fake keeps the settings (the write paths of the API, or the
// admin paths the lists read).
inline constexpr const char* kQuotaDefaults = "/v1/admin/quotas/defaults";
inline constexpr const char* kQuotaEnforcement = "/v1/admin/quotas/enforcement";
inline constexpr const char* kServices = "/v1/admin/services";
inline constexpr const char* kRegions = "/v1/regions";

// The parts of the area, each registering its routes.
void InstallTenancy(FakePlatform::State& state, const Shared& ctx);
void InstallQuotas(FakePlatform::State& state, const Shared& ctx);
void InstallServices(FakePlatform::State& state, const Shared& ctx);
void InstallCatalog(FakePlatform::State& state, const Shared& ctx);
// The regions, zones, services and install quota defaults every fake
// starts with.
void SeedCatalog(ObjectStore& store);

}  // namespace fakeapi::platform

#endif  // VELMORA_TESTS_FAKEAPI_PLATFORM_CONTEXT_H_
