// velmora_storage_pool's disk diff, idempotency inputs and record copy.
#include "internal/resources/storage/storage_pool.h"

#include <gtest/gtest.h>

#include "codegen/generated/resource_storage_pool_api.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace storage {
namespace {

namespace types = tf::types;
using resource_storage_pool::StoragePoolModel;
using types::StringValue;
using Strings = std::vector<std::string>;

// Keeps the order of the items, which the comparisons below depend on.
types::ListValue List(const Strings& items) {
  std::vector<types::AnyValue> v;
  for (const auto& s : items) v.emplace_back(StringValue::Known(s));
  return types::ListValue::Must(types::StringType(), v);
}

// The order matters in both results: additions follow the planned list and removals the prior one,
// and the vectors are compared element by element.
TEST(StoragePoolDisks, AddsInPlannedOrderAndRemovesInPriorOrder) {
  struct Case {
    const char* name;
    Strings planned, prior, add, remove;
  };
  // In the last case the prior order sdd, sdb, sdc gives the removals sdd, sdc, not a sorted list.
  // In the third, sde is looked up in the prior list alone, so both of its entries are added.
  const Case cases[] = {
      {"reordered only", {"/dev/sdc", "/dev/sdb"}, {"/dev/sdb", "/dev/sdc"}, {}, {}},
      {"one replaced", {"/dev/sdb", "/dev/sdd"}, {"/dev/sdb", "/dev/sdc"}, {"/dev/sdd"}, {"/dev/sdc"}},
      {"a new entry twice", {"/dev/sdb", "/dev/sde", "/dev/sde"}, {"/dev/sdb"}, {"/dev/sde", "/dev/sde"}, {}},
      {"two removed", {"/dev/sdb"}, {"/dev/sdd", "/dev/sdb", "/dev/sdc"}, {}, {"/dev/sdd", "/dev/sdc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DiskDiff d = diffDisks(c.planned, c.prior);
    EXPECT_EQ(d.add, c.add);
    EXPECT_EQ(d.remove, c.remove);
  }
}

// The fingerprint "fast|||true|" shows that an unknown driver and unset inputs both print as empty
// text, with their bars kept so that the other values hold their places.
TEST(StoragePoolIdempotency, CreateHoldsTheReplacingInputs) {
  StoragePoolModel m;
  m.Name = StringValue::Known("fast");
  m.Driver = StringValue::Unknown();
  m.CreateStorageClass = types::BoolValue::Known(true);
  const IdempotencyInputs key = resource_storage_pool::CreateKey(m);
  EXPECT_EQ(key.scope, "velmora_storage_pool/fast");
  EXPECT_EQ(key.fingerprint, "fast|||true|");
}

TEST(StoragePoolSync, KeepsTheConfiguredOrderAndFillsWhatAnImportLacks) {
  // One pool serves all the cases, with its paths listed as sdb, sdc. It has no state reason and
  // no node, which the last checks rely on.
  gen::StoragePool pool;
  pool.Id = "pool-1";
  pool.Name = "fast";
  pool.Driver = gen::StoragePoolDriver("lvm-thin");
  pool.State = gen::StoragePoolState("healthy");
  pool.DevicePaths = gen::List<std::string>({"/dev/sdb", "/dev/sdc"});
  // The first three values after the name are what the model holds before the copy; the `want_`
  // ones are what it should hold afterwards.
  struct Case {
    const char* name;
    types::ListValue disks;
    types::BoolValue create_class;
    StringValue class_name;
    types::ListValue want_disks;
    StringValue want_class_name;
  };
  // The first case keeps sdc, sdb because the members match, and its unknown class name becomes
  // the pool's. In the second the members differ, so the platform's list replaces the planned one,
  // and without a class the name turns null. An import starts from a null list and a null class
  // name, and that name stays null because just an unknown one is filled.
  const Case cases[] = {
      {"same members, planned order", List({"/dev/sdc", "/dev/sdb"}), types::BoolValue::Known(true),
       StringValue::Unknown(), List({"/dev/sdc", "/dev/sdb"}), StringValue::Known("fast")},
      {"other members, the platform's", List({"/dev/sdc"}), types::BoolValue::Known(false), StringValue::Unknown(),
       List({"/dev/sdb", "/dev/sdc"}), StringValue()},
      {"imported", types::ListValue::Null(types::StringType()), types::BoolValue(), StringValue(),
       List({"/dev/sdb", "/dev/sdc"}), StringValue()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoragePoolModel m;
    m.Disks = c.disks;
    m.CreateStorageClass = c.create_class;
    m.StorageClassName = c.class_name;
    tf::diag::Diagnostics diags;
    syncStoragePoolState(base::Context::Background(), m, pool, diags);
    ASSERT_FALSE(diags.HasError());
    EXPECT_EQ(m.Disks, c.want_disks);
    EXPECT_EQ(m.StorageClassName, c.want_class_name);
    // Covers the imported case, where the flag starts as null and has to end up known.
    EXPECT_TRUE(types::Known(m.CreateStorageClass));
    EXPECT_EQ(m.ForceWipe, types::BoolValue::Known(false));
    // The two absent texts end differently: the state reason becomes an empty text, while the node
    // id stays null.
    EXPECT_EQ(m.StateReason, StringValue::Known(""));
    EXPECT_TRUE(m.NodeId.IsNull());
  }
}

}  // namespace
}  // namespace storage
