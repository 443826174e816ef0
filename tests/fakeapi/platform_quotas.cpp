// The quota settings by level.
#include "tests/fakeapi/platform_context.h"

namespace fakeapi::platform {

void InstallQuotas(FakePlatform::State&, const Shared&) {}

}  // namespace fakeapi::platform
