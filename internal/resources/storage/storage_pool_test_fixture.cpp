// The members of velmora_storage_pool's test fixture against the fake
// platform (storage_pool_test_fixture.h): the resource it makes through the
// resource's own constructor, and the plans.
#include "internal/resources/storage/storage_pool_test_fixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/context.h"
#include "framework/types/primitive.h"
#include "codegen/generated/resource_storage_pool_resource.h"
#include "internal/resources/storage/storage_pool.h"

namespace storage::testing {

// The client and clock go in through the constructor, so no Configure call is needed. Waits on an
// intent sleep on clock_, which lets a test read the sleeps back. The schema has to be stored
// before Plan is used.
void PoolAgainstFake::SetUp() {
  AgainstFake::SetUp();
  resource_ = resource_storage_pool::NewResourceForTest(client_, clock_);
  tf::resource::SchemaResponse schema;
  resource_->Schema(base::Context::Background(), {}, schema);
  schema_ = schema.schema;
}

// Keeps the given order, so a test can plan disks in another order than the platform lists them.
tf::types::ListValue PoolAgainstFake::List(const std::vector<std::string>& items) {
  std::vector<tf::types::AnyValue> v;
  for (const auto& s : items) v.emplace_back(tf::types::StringValue::Known(s));
  return tf::types::ListValue::Must(tf::types::StringType(), v);
}

resource_storage_pool::StoragePoolModel PoolAgainstFake::Plan(std::string name, std::vector<std::string> disks) {
  using tf::types::BoolValue;
  // Needs the schema_ that SetUp stored. Values not set below stay as NewPlan leaves them.
  resource_storage_pool::StoragePoolModel m = NewPlan<resource_storage_pool::StoragePoolModel>(schema_);
  m.Name = tf::types::StringValue::Known(std::move(name));
  m.Disks = List(disks);
  m.CreateStorageClass = BoolValue::Known(false);  // the defaults
  m.ForceWipe = BoolValue::Known(false);
  return m;
}

}  // namespace storage::testing
