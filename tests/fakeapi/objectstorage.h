// The fake platform's object storage area: buckets (created and deleted over
// reads), the listing of a bucket's objects and access keys, answered as the
// platform's API documents them. README.md beside this file lists the routes.
#ifndef VELMORA_TESTS_FAKEAPI_OBJECTSTORAGE_H_
#define VELMORA_TESTS_FAKEAPI_OBJECTSTORAGE_H_

#include "tests/fakeapi/state.h"

namespace fakeapi {

// Registers the object storage routes as built-in handlers of `state` (tried
// after a test's own handlers), their control routes and the reset hooks.
// Called once per FakePlatform.
void InstallObjectStorage(FakePlatform::State& state);

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_OBJECTSTORAGE_H_
