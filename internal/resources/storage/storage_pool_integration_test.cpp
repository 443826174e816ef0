// velmora_storage_pool against the fake platform over loopback HTTP, with a
// clock that only moves when the intent waits sleep. The fixture is in
// storage_pool_test_fixture.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/storage/storage_pool_test_fixture.h"

namespace storage {
namespace {

namespace types = tf::types;
using fakeapi::Json;
using resource_storage_pool::StoragePoolModel;
using testing::PoolAgainstFake;

TEST_F(PoolAgainstFake, DisksChangeInPlaceAndKeepTheirOrder) {
  auto created = Create(*resource_, schema_, Plan("fast", {"/dev/sdc", "/dev/sdb"}));
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  EXPECT_TRUE(created.state.Raw().IsWhollyKnown());
  StoragePoolModel got;
  ASSERT_FALSE(created.state.Get(got).HasError());
  EXPECT_EQ(got.Disks, List({"/dev/sdc", "/dev/sdb"}));  // the platform sorts them
  EXPECT_TRUE(got.StorageClassName.IsNull());
  EXPECT_EQ(got.PoolId, got.Id);
  EXPECT_FALSE(fake_.Requests().front().JsonBody()->contains("forceWipe"));

  StoragePoolModel changed = got;
  changed.Disks = List({"/dev/sdd", "/dev/sdc"});
  changed.ForceWipe = types::BoolValue::Known(true);
  fake_.ClearRequests();
  auto updated = Update(*resource_, schema_, got, changed);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  EXPECT_EQ(Changes(), (std::vector<std::string>{"POST /v1/storage-pools/fast/actions/extend",
                                                 "POST /v1/storage-pools/fast/actions/shrink"}));
  for (const auto& r : fake_.Requests()) {
    if (r.path.ends_with("/extend")) {
      EXPECT_EQ(*r.JsonBody(), Json::parse(R"({"disks":["/dev/sdd"],"forceWipe":true})"));
    }
    if (r.path.ends_with("/shrink")) {
      EXPECT_EQ(*r.JsonBody(), Json::parse(R"({"disks":["/dev/sdb"]})"));
    }
  }
  EXPECT_EQ(updated.state.Raw().Attribute("disks"), *List({"/dev/sdd", "/dev/sdc"}).ToTerraformValue());

  // A queued extend fails the update; the state stays as it was.
  Control("compute/pool-outcomes", {{"outcome", "resize-queued"}});
  StoragePoolModel more = changed;
  more.Disks = List({"/dev/sdd", "/dev/sdc", "/dev/sde"});
  auto queued = Update(*resource_, schema_, changed, more);
  ASSERT_TRUE(queued.diagnostics.HasError());
  EXPECT_EQ(queued.diagnostics[0].summary, "Extend storage pool");
  EXPECT_TRUE(queued.diagnostics[0].detail.starts_with("http 202: ")) << queued.diagnostics[0].detail;
}

TEST_F(PoolAgainstFake, QueuedCreatesAndDeletesFollowTheirIntent) {
  // Done: the pool is read and stored, with the class named after it.
  Control("compute/pool-outcomes", {{"outcome", "queued"}});
  StoragePoolModel with_class = Plan("tier", {"/dev/sdb"});
  with_class.CreateStorageClass = types::BoolValue::Known(true);
  auto built = Create(*resource_, schema_, with_class);
  ASSERT_FALSE(built.diagnostics.HasError()) << built.diagnostics[0].detail;
  EXPECT_TRUE(built.state.Raw().IsWhollyKnown());
  EXPECT_EQ(built.state.Raw().Attribute("storage_class_name"), tf::tftypes::Value::String("tier"));
  EXPECT_GE(clock_.Sleeps().size(), 2u);
  EXPECT_EQ(clock_.Sleeps().front(), std::chrono::seconds(2));

  // Error: the pool stays tracked by name, with the node's error.
  Control("compute/pool-outcomes", {{"outcome", "queued-error"}, {"stateReason", "device /dev/sdx is mounted"}});
  auto failed = Create(*resource_, schema_, Plan("broken", {"/dev/sdx"}));
  ASSERT_TRUE(failed.diagnostics.HasError());
  EXPECT_EQ(failed.diagnostics[0].summary, "Create storage pool");
  EXPECT_NE(failed.diagnostics[0].detail.find("failed: device /dev/sdx is mounted during reconciliation"),
            std::string::npos)
      << failed.diagnostics[0].detail;
  ASSERT_FALSE(failed.state.IsNull());
  EXPECT_TRUE(failed.state.Raw().IsWhollyKnown());
  EXPECT_EQ(failed.state.Raw().Attribute("name"), tf::tftypes::Value::String("broken"));

  // A delete the node refuses fails; one it carries out succeeds.
  Control("compute/pool-outcomes", {{"outcome", "delete-error"}});
  auto refused = Delete(*resource_, built.state);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_EQ(refused.diagnostics[0].summary, "Delete storage pool");
  EXPECT_NE(refused.diagnostics[0].detail.find("the pool still holds volumes"), std::string::npos);
  EXPECT_FALSE(Delete(*resource_, built.state).diagnostics.HasError());
  EXPECT_TRUE(Read(*resource_, built.state).state.IsNull());
  EXPECT_FALSE(Delete(*resource_, built.state).diagnostics.HasError());  // 404: gone already
}

TEST_F(PoolAgainstFake, ACreateReplayedForAPoolDeletedSinceIsSentAgain) {
  // Direct and queued: the replay names a pool (or an intent whose pool)
  // that is gone, and the create goes out once more under a fresh key.
  for (const char* outcome : {"", "queued"}) {
    SCOPED_TRACE(outcome);
    if (*outcome != 0) Control("compute/pool-outcomes", {{"outcome", outcome}});
    auto first = Create(*resource_, schema_, Plan("again", {"/dev/sdb"}));
    ASSERT_FALSE(first.diagnostics.HasError()) << first.diagnostics[0].detail;
    ASSERT_FALSE(Delete(*resource_, first.state).diagnostics.HasError());
    if (*outcome != 0) Control("compute/pool-outcomes", {{"outcome", outcome}});
    fake_.ClearRequests();
    auto second = Create(*resource_, schema_, Plan("again", {"/dev/sdb"}));
    ASSERT_FALSE(second.diagnostics.HasError()) << second.diagnostics[0].detail;
    EXPECT_TRUE(fake_.Get("/v1/storage-pools/again").has_value());
    std::vector<std::string> keys;
    for (const auto& r : fake_.Requests()) {
      if (r.method == "POST" && r.path == "/v1/storage-pools") keys.push_back(r.Header("Idempotency-Key"));
    }
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_NE(keys[0], keys[1]);
    ASSERT_FALSE(Delete(*resource_, second.state).diagnostics.HasError());
  }
}

}  // namespace
}  // namespace storage
