// The fake platform's tenancy area: organizations and projects, the quota
// settings at install, organization and project level, the managed
// services' switches, a project's effective quotas, and the regions and
// availability zones, answered as the platform's API documents them.
// README.md beside this file lists the routes and the control routes under
// /__fake/platform/.
#ifndef VELMORA_TESTS_FAKEAPI_PLATFORM_H_
#define VELMORA_TESTS_FAKEAPI_PLATFORM_H_

#include "tests/fakeapi/state.h"

namespace fakeapi {

// Registers the tenancy routes as built-in handlers of `state`, its control
// routes and a reset hook, and seeds the catalog (regions, zones, services,
// install quota defaults). Called once per FakePlatform.
void InstallPlatform(FakePlatform::State& state);

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_PLATFORM_H_
