// Regions and their availability zones.
#include "tests/fakeapi/platform_context.h"

namespace fakeapi::platform {

void InstallCatalog(FakePlatform::State&, const Shared&) {}
void SeedCatalog(ObjectStore&) {}

}  // namespace fakeapi::platform
