// The fake platform's load balancing: load balancers (accepted with 202,
// "provisioning" until their first read, lists kept in identifier order,
// security groups changed by PATCH, a delete refused with 409 while a
// listener is bound), target groups (201, PATCH of the display name, a
// delete refused while a listener forwards to them), listeners (a protocol
// answered in lower case on a switch, gone a few reads after their delete,
// their certificates marked in use) and the targets of a group (listed in
// pages, gone a few lists after their deregistration). The control route
// PUT /__fake/lb/settings steers them; README.md lists the routes.
#ifndef VELMORA_TESTS_FAKEAPI_LB_H_
#define VELMORA_TESTS_FAKEAPI_LB_H_

#include "tests/fakeapi/state.h"

namespace fakeapi {

// Registers the load-balancing routes as built-in handlers of `state`, its
// control route and its reset hooks. Called once per FakePlatform.
void InstallLoadBalancing(FakePlatform::State& state);

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_LB_H_
