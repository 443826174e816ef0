// The fake platform's compute area: instances, their root volumes and
// primary network interfaces, key pairs, instance types, images and the
// project SSH certificate authority, answered as the platform's API
// documents them (asynchronous states walk over reads), plus the control
// routes under /__fake/compute/ that steer them. README.md beside this file
// lists the routes and the knobs.
#ifndef VELMORA_TESTS_FAKEAPI_COMPUTE_H_
#define VELMORA_TESTS_FAKEAPI_COMPUTE_H_

#include "tests/fakeapi/state.h"

namespace fakeapi {

// Registers the compute routes as built-in handlers of `state` (tried after
// a test's own handlers), its control routes and a reset hook, and seeds the
// catalog (global images, instance types). Called once per FakePlatform.
void InstallCompute(FakePlatform::State& state);

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_COMPUTE_H_
