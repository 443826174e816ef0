// The managed services' install-wide switches.
#include "tests/fakeapi/platform_context.h"

namespace fakeapi::platform {

void InstallServices(FakePlatform::State&, const Shared&) {}

}  // namespace fakeapi::platform
