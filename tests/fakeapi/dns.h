// The fake platform's DNS area: hosted zones and their record sets,
// resolver rules, health checks and latency targets, answered as the
// platform's API documents them (no waits). README.md beside this file lists
// the routes and the knobs.
#ifndef VELMORA_TESTS_FAKEAPI_DNS_H_
#define VELMORA_TESTS_FAKEAPI_DNS_H_

#include "tests/fakeapi/state.h"

namespace fakeapi {

// Registers the DNS routes as built-in handlers of `state`, its control
// route and the reset and replay-clearing hooks. Called once per
// FakePlatform.
void InstallDNS(FakePlatform::State& state);

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_DNS_H_
