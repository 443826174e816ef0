// The fake platform's auto scaling area: launch templates and their
// versions, groups with the front door they may own and their members,
// lifecycle hooks and scaling policies, answered as the platform's API
// documents them. README.md beside this file lists the routes.
#ifndef VELMORA_TESTS_FAKEAPI_ASG_H_
#define VELMORA_TESTS_FAKEAPI_ASG_H_

#include "tests/fakeapi/state.h"

namespace fakeapi {

// Registers the auto scaling routes as built-in handlers of `state` (tried
// after a test's own handlers), its control routes and a reset hook.
// Called once per FakePlatform.
void InstallAsg(FakePlatform::State& state);

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_ASG_H_
