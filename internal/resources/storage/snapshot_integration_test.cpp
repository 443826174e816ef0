// velmora_compute_snapshot against the fake platform over loopback HTTP,
// with a clock that only moves when the waits sleep.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "codegen/generated/resource_compute_snapshot_api.h"
#include "codegen/generated/resource_compute_snapshot_resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/storage/test_support.h"
#include "internal/velmoraclient/idempotency.h"

namespace storage {
namespace {

namespace types = tf::types;
using fakeapi::Json;
using resource_compute_snapshot::ComputeSnapshotModel;
using types::StringValue;

// Gives each test a snapshot resource on the fake's client and clock, and an available volume to
// take snapshots of.
class SnapshotAgainstFake : public testing::AgainstFake {
 protected:
  // The base set-up comes first because the lines after it use its client, clock and fake.
  void SetUp() override {
    AgainstFake::SetUp();
    resource_ = resource_compute_snapshot::NewResourceForTest(client_, clock_);
    // Put directly into the fake's store as "available", so the tests start without a volume
    // create. The id is the one Plan names as the source.
    fake_.Put("/v1/projects/p-one/compute/volumes/vol-src",
              {{"availabilityZone", "region-1a"}, {"createdAt", "2026-01-01T00:00:00Z"}, {"createdBy", "u"},
               {"displayName", "src"}, {"id", "vol-src"}, {"name", "src"}, {"projectId", "p-one"},
               {"region", "region-1"}, {"sizeBytes", 1LL << 30}, {"state", "available"},
               {"storageClass", "standard"}, {"updatedAt", "2026-01-01T00:00:00Z"}});
  }

  // Leaves the project unset, so the creates run without one in the plan; description and tags are
  // for the tests to add.
  ComputeSnapshotModel Plan(std::string name) {
    ComputeSnapshotModel m = NewPlan<ComputeSnapshotModel>(schema_);
    m.Name = StringValue::Known(std::move(name));
    m.SourceVolumeId = StringValue::Known("vol-src");
    return m;
  }

  const tf::schema::Schema schema_ = resource_compute_snapshot::ComputeSnapshotResourceSchema(base::Context::Background());
  std::unique_ptr<tf::resource::Resource> resource_;
};

TEST_F(SnapshotAgainstFake, CreateWaitsKeepsEmptyValuesUpdatesAndDeletes) {
  // Two reads for each change of state keep the create from settling on its first read, which the
  // sleep counts below depend on.
  Control("compute/settings", {{"readsPerTransition", 2}}, "PUT");
  ComputeSnapshotModel plan = Plan("nightly");
  // Description and tags are configured but empty. Both have to come back as empty values and not
  // as null, or the state would contradict the plan.
  plan.Description = StringValue::Known("");
  plan.Tags = types::MapValue::Must(types::StringType(), {});
  auto created = Create(*resource_, schema_, plan);
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  ComputeSnapshotModel got;
  ASSERT_FALSE(created.state.Get(got).HasError());
  EXPECT_TRUE(got.Id.ValueString().starts_with("snap-"));
  EXPECT_EQ(got.Description, StringValue::Known(""));
  EXPECT_EQ(got.Tags, types::MapValue::Must(types::StringType(), {}));
  // The plan set no display name; the state shows the snapshot's name in its place.
  EXPECT_EQ(got.DisplayName, StringValue::Known("nightly"));
  EXPECT_GE(clock_.Sleeps().size(), 2u);
  // The wait's interval between reads is two seconds, seen here through the fake clock.
  EXPECT_EQ(clock_.Sleeps().front(), std::chrono::seconds(2));
  // The project is part of the key's scope, so it has to be filled in before the key can equal the
  // one the create sent.
  plan.ProjectId = StringValue::Known("p-one");
  const common::IdempotencyInputs key = resource_compute_snapshot::CreateKey(plan);
  EXPECT_EQ(fake_.Requests().front().Header("Idempotency-Key"),
            velmoraclient::DeterministicKey(key.scope, key.fingerprint));

  // Built on the created state to keep the id, which the update needs for its path and its key.
  ComputeSnapshotModel changed = got;
  changed.Description = StringValue::Known("before the upgrade");
  changed.Tags = types::MapValue::Must(types::StringType(), {{"keep", StringValue::Known("yes")}});
  auto updated = Update(*resource_, schema_, got, changed);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  ComputeSnapshotModel after;
  ASSERT_FALSE(updated.state.Get(after).HasError());
  EXPECT_EQ(after.Description, StringValue::Known("before the upgrade"));
  EXPECT_EQ(after.Tags, changed.Tags);

  fake_.ClearRequests();
  auto deleted = Delete(*resource_, updated.state);
  ASSERT_FALSE(deleted.diagnostics.HasError()) << deleted.diagnostics[0].detail;
  auto read = Read(*resource_, updated.state);
  EXPECT_FALSE(read.diagnostics.HasError());
  // The read of a deleted snapshot is no error: it gives an empty state, so the next plan would
  // create the snapshot anew.
  EXPECT_TRUE(read.state.IsNull());
}

TEST_F(SnapshotAgainstFake, FailedWaitsNameTheSnapshot) {
  // A create whose snapshot turns "error" stays tracked with the error.
  Control("compute/snapshot-outcomes", {{"outcome", "error"}});
  auto failed = Create(*resource_, schema_, Plan("broken"));
  ASSERT_TRUE(failed.diagnostics.HasError());
  // The failed snapshot still exists on the platform, and its state has to stay so that a later
  // run can replace or delete it.
  ASSERT_FALSE(failed.state.IsNull());
  // Even after a failed wait the state may hold no unknown values.
  EXPECT_TRUE(failed.state.Raw().IsWhollyKnown());
  const std::string id = failed.state.Raw().Attribute("id").AsString();
  EXPECT_EQ(failed.diagnostics[0].summary, "Create snapshot");
  EXPECT_EQ(failed.diagnostics[0].detail, "snapshot " + id + " entered `error` state during reconciliation");

  // A create that never settles gives up after ten minutes.
  Control("compute/snapshot-outcomes", {{"outcome", "stuck"}});
  // The ten minutes pass on the fake clock alone: every sleep moves it forward, so the test does
  // not really wait.
  auto stuck = Create(*resource_, schema_, Plan("slow"));
  ASSERT_TRUE(stuck.diagnostics.HasError());
  // The timed-out create also leaves a state with its id, which the last step of this test
  // deletes.
  const std::string slow = stuck.state.Raw().Attribute("id").AsString();
  // The message carries the last state read, "creating", so a reader can tell a slow snapshot from
  // one that failed.
  EXPECT_EQ(stuck.diagnostics[0].detail,
            "snapshot " + slow + " never reached \"available\" (last seen: creating) within 10m0s");

  // A delete that never finishes gives up after two minutes, state kept.
  Control("compute/snapshot-outcomes", {{"outcome", "delete-blocked"}});
  // Uses the snapshot whose create failed, which shows that a state kept after an error is enough
  // to start a delete. The outcome set just above keeps the snapshot from ever reading 404.
  auto held = Delete(*resource_, failed.state);
  ASSERT_TRUE(held.diagnostics.HasError());
  EXPECT_EQ(held.diagnostics[0].summary, "Delete snapshot");
  EXPECT_EQ(held.diagnostics[0].detail, "snapshot " + id + " did not reach deletion within 2m0s");
  // Already gone: done without a wait.
  fake_.Delete("/v1/projects/p-one/compute/snapshots/" + slow);
  // The clock has already recorded the sleeps of the earlier waits, so the check compares with
  // this count and not with zero.
  const std::size_t before = clock_.Sleeps().size();
  EXPECT_FALSE(Delete(*resource_, stuck.state).diagnostics.HasError());
  EXPECT_EQ(clock_.Sleeps().size(), before);
}

TEST_F(SnapshotAgainstFake, StaleReplaysAreSentAgainUnderAFreshKey) {
  // The setter and the field's name both stand for the description, once in the model and once in
  // the platform's record; the path is where the creates are posted.
  ExpectStaleReplaysResent(*resource_, schema_, Plan("again"), "/v1/projects/p-one/compute/snapshots", "description",
                           [](ComputeSnapshotModel& m, const char* text) { m.Description = StringValue::Known(text); });
}

}  // namespace
}  // namespace storage
