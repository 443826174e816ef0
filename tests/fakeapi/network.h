// The fake platform's network area: VPCs, subnets and security groups,
// answered as the platform's API documents them (creates answer 202 and walk
// the object from "creating" to "available" over reads; deletes answer 202
// and walk it through "deleting" until it answers 404), plus the control
// route /__fake/network/outcomes that makes the next create of a kind end
// otherwise. README.md beside this file lists the routes and the knobs.
#ifndef VELMORA_TESTS_FAKEAPI_NETWORK_H_
#define VELMORA_TESTS_FAKEAPI_NETWORK_H_

#include "tests/fakeapi/state.h"

namespace fakeapi {

// Registers the network routes as built-in handlers of `state`, its control
// route and a reset hook. Called once per FakePlatform.
void InstallNetwork(FakePlatform::State& state);

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_NETWORK_H_
