// The fake platform's backup area: vaults and plans of a project, answered as
// the platform's API documents them. README.md beside this file lists the
// routes.
#ifndef VELMORA_TESTS_FAKEAPI_BACKUP_H_
#define VELMORA_TESTS_FAKEAPI_BACKUP_H_

#include "tests/fakeapi/state.h"

namespace fakeapi {

// Registers the backup routes as built-in handlers of `state` (tried after a
// test's own handlers) and a reset hook. Called once per FakePlatform.
void InstallBackup(FakePlatform::State& state);

}  // namespace fakeapi

#endif  // VELMORA_TESTS_FAKEAPI_BACKUP_H_
