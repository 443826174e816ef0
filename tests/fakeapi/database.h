// The fake platform's database area: subnet groups and parameter groups with
// their parameters, answered as the platform's API documents them. README.md
// beside this file lists the routes.
#ifndef VELMORA_TESTS_FAKEAPI_DATABASE_H_
#define VELMORA_TESTS_FAKEAPI_DATABASE_H_

#include "tests/fakeapi/state.h"

namespace fakeapi {

// Registers the database routes as built-in handlers of `state` (tried after
// a test's own handlers) and a reset hook. Called once per FakePlatform.
void InstallDatabase(FakePlatform::State& state);

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_DATABASE_H_
