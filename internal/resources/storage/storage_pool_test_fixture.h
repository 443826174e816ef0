// The fixture of velmora_storage_pool's tests against the fake platform
// (storage_pool_integration_test.cpp): the storage fixture (test_support.h)
// with the pool resource and its schema, and the plans the tests build. Its
// members are defined in storage_pool_test_fixture.cpp, the one test unit
// that sees the resource's header and with it the area's generated
// operations; a unit that includes this header sees only the pool's model.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_STORAGE_POOL_TEST_FIXTURE_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_STORAGE_POOL_TEST_FIXTURE_H_

#include <memory>
#include <string>
#include <vector>

#include "codegen/generated/resource_storage_pool.h"
#include "framework/resource/resource.h"
#include "framework/schema/schema.h"
#include "framework/types/collection.h"
#include "internal/resources/storage/test_support.h"

namespace storage::testing {

class PoolAgainstFake : public AgainstFake {
 protected:
  // Makes the pool resource over the fixture's client view, with a clock
  // that only moves when the intent waits sleep, and reads its schema.
  void SetUp() override;

  // A list of texts, in order.
  static tf::types::ListValue List(const std::vector<std::string>& items);
  // The plan of pool `name` over `disks`, with create_storage_class and
  // force_wipe at their defaults.
  resource_storage_pool::StoragePoolModel Plan(std::string name, std::vector<std::string> disks);

  std::unique_ptr<tf::resource::Resource> resource_;
  tf::schema::Schema schema_;
};

}  // namespace storage::testing

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_STORAGE_POOL_TEST_FIXTURE_H_
