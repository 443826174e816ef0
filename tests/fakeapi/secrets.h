// The fake platform's secrets area: secrets, their versions and rotation
// schedules, answered as the platform's API documents them. README.md beside
// this file lists the routes.
#ifndef VELMORA_TESTS_FAKEAPI_SECRETS_H_
#define VELMORA_TESTS_FAKEAPI_SECRETS_H_

#include "tests/fakeapi/state.h"

namespace fakeapi {

// Registers the secrets routes as built-in handlers of `state` (tried after
// a test's own handlers), their control routes and the reset hooks. Called
// once per FakePlatform.
void InstallSecrets(FakePlatform::State& state);

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_SECRETS_H_
