// The fake platform's observability area: log groups, alarms, dashboards and
// notification channels of a project, answered as the platform's API
// documents them. README.md beside this file lists the routes.
#ifndef VELMORA_TESTS_FAKEAPI_OBSERVABILITY_H_
#define VELMORA_TESTS_FAKEAPI_OBSERVABILITY_H_

#include "tests/fakeapi/state.h"

namespace fakeapi {

// Registers the observability routes as built-in handlers of `state` (tried
// after a test's own handlers) and a reset hook. Called once per FakePlatform.
void InstallObservability(FakePlatform::State& state);

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_OBSERVABILITY_H_
