// What the certificate manager's source files share: its knobs, the walks
// of requested certificates and the Idempotency-Key rule.
#ifndef VELMORA_TESTS_FAKEAPI_ACM_CONTEXT_H_
#define VELMORA_TESTS_FAKEAPI_ACM_CONTEXT_H_

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "tests/fakeapi/replay_log.h"
#include "tests/fakeapi/state.h"
#include "tests/fakeapi/store.h"

namespace fakeapi::acm {

// How the next requested certificate ends, instead of being issued after
// `reads_to_issue` reads.
struct CertificateOutcome {
  std::string outcome;  // "issued" (in the create answer), "failed" or "stuck"
  std::string reason;   // the status reason of "failed"
};

// Where a requested certificate is on its way to its end.
struct Pending {
  int reads_left = 0;
  std::string end = "issued";  // "issued", "failed"; "" stays pending
  std::string reason;
};

struct AcmContext {
  explicit AcmContext(ObjectStore& s) : store(s) {}
  ObjectStore& store;
  std::mutex mu;
  int reads_to_issue = 2;
  std::deque<CertificateOutcome> outcomes;
  std::map<std::string, Pending> pending;  // by certificate path
  ReplayLog replays;
  // The install-wide ACME settings as the API set them (by API name) and
  // whether the caller is a platform administrator.
  Json settings = Json::object();
  bool admin = true;
  // Whether the CNAME records of delegated domain bindings resolve.
  bool cnames_resolve = false;
  // The front door's alias list, and whether the install has a front door.
  Json aliases = Json::array();
  bool aliases_supported = true;
  void Reset() {
    aliases = Json::array();
    aliases_supported = true;
    cnames_resolve = false;
    settings = Json::object();
    admin = true;
    reads_to_issue = 2;
    outcomes.clear();
    pending.clear();
    replays.Clear();
  }
};

using Shared = std::shared_ptr<AcmContext>;

// Runs `body` with the context held; a POST follows the Idempotency-Key rule.
Handler Guarded(const Shared& ctx, std::function<Reply(const Request&)> body);

// DNS credentials and domain bindings.
void InstallCredentials(FakePlatform::State& state, const Shared& ctx);

// The ACME settings and front-door alias singletons.
void InstallAdmin(FakePlatform::State& state, const Shared& ctx);

}  // namespace fakeapi::acm

#endif  // VELMORA_TESTS_FAKEAPI_ACM_CONTEXT_H_
