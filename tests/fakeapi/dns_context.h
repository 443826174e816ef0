// What the DNS area's source files share.
#ifndef VELMORA_TESTS_FAKEAPI_DNS_CONTEXT_H_
#define VELMORA_TESTS_FAKEAPI_DNS_CONTEXT_H_

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "tests/fakeapi/area_support.h"
#include "tests/fakeapi/replay_log.h"
#include "tests/fakeapi/state.h"
#include "tests/fakeapi/store.h"

namespace fakeapi::dns {

// How a resolver rule's domain comes back: lower case (the platform's
// canonical form) or upper case (as some installs answer).
enum class DomainCase { kLower, kUpper };

class Context {
 public:
  explicit Context(ObjectStore& store) : store(store) {}

  ObjectStore& store;
  std::mutex mu;  // held by every DNS handler for its whole run (GuardWith)
  ReplayLog replays;
  // The next integer identifier of a rule, health check, latency target or
  // record; set from the control route to reach the top of the int64 range.
  std::int64_t next_id = 4294967296;
  // How many of the next resolver rule creates answer 404 (the VPC not yet
  // known to the resolver).
  int rule_creates_not_found = 0;
  DomainCase domain_case = DomainCase::kLower;

  std::int64_t NextID() { return next_id == INT64_MAX ? next_id : next_id++; }
  void Reset() {
    replays.Clear();
    next_id = 4294967296;
    rule_creates_not_found = 0;
    domain_case = DomainCase::kLower;
  }
};

using Shared = std::shared_ptr<Context>;

inline Handler Guard(const Shared& ctx, Body body) { return GuardWith(ctx, std::move(body)); }

// "/v1/projects/<project>/dns/<collection>".
std::string DNSPath(const std::string& project, std::string_view collection);

void InstallZones(FakePlatform::State& state, const Shared& ctx);
void InstallResolverRules(FakePlatform::State& state, const Shared& ctx);
void InstallProbes(FakePlatform::State& state, const Shared& ctx);

}  // namespace fakeapi::dns

#endif  // VELMORA_TESTS_FAKEAPI_DNS_CONTEXT_H_
