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

// A handler that runs `body` with ctx->mu held, answers a body member of the
// wrong JSON type with 400, and for POST applies the Idempotency-Key rule (a 2xx answer is kept and replayed for the same key
// on the same path).
Handler Guard(const Shared& ctx, Body body);

// Reads the members of a request body and collects what is wrong with them;
// Problem() is then the 400 answer that lists them.
class Fields {
 public:
  explicit Fields(const Json& body) : body_(body) {}
  std::optional<std::string> String(const char* key);
  std::optional<bool> Bool(const char* key);
  std::optional<long long> Int(const char* key);
  std::optional<std::vector<std::string>> Strings(const char* key);
  std::optional<Json> Tags(const char* key);  // an object of strings
  std::optional<Json> Object(const char* key);
  void Fail(const std::string& key, const std::string& message);
  bool ok() const { return errors_.empty(); }
  Reply Problem(const std::string& path) const;

 private:
  const Json& body_;
  Json errors_ = Json::array();
};

// The body as a JSON object (an empty body is an empty object), or nullopt.
std::optional<Json> ObjectBody(const Request& request);
Reply NotFound(const std::string& path, std::string_view what);
Reply BadBody(const std::string& path);

// prefix + 16 random hexadecimal digits ("o-0f3a...").
std::string NewID(std::string_view prefix);
std::string Now();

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
