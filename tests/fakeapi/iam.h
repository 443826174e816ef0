// The fake platform's identity and access area: users (soft delete), their
// passwords, groups and their members, answered as the platform's API
// documents them. README.md beside this file lists the routes.
#ifndef VELMORA_TESTS_FAKEAPI_IAM_H_
#define VELMORA_TESTS_FAKEAPI_IAM_H_

#include "tests/fakeapi/state.h"

namespace fakeapi {

// Registers the identity routes as built-in handlers of `state` (tried after
// a test's own handlers) and a reset hook. Called once per FakePlatform.
void InstallIAM(FakePlatform::State& state);

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_IAM_H_
