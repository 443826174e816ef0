// velmora_compute_image_from_snapshot against the fake platform over
// loopback HTTP, with a clock that only moves when the waits sleep.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "codegen/generated/resource_compute_image_from_snapshot_api.h"
#include "codegen/generated/resource_compute_image_from_snapshot_resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/storage/test_support.h"
#include "internal/velmoraclient/idempotency.h"

namespace storage {
namespace {

namespace types = tf::types;
using fakeapi::Json;
using resource_compute_image_from_snapshot::ComputeImageFromSnapshotModel;
using types::StringValue;

// Gives each test a resource wired to the fake's client and clock, plus one ready snapshot for its
// creates to use as their source.
class ImageFromSnapshotAgainstFake : public testing::AgainstFake {
 protected:
  // The base set-up has to run first, as client_, clock_ and fake_ are used right after it.
  void SetUp() override {
    AgainstFake::SetUp();
    resource_ = resource_compute_image_from_snapshot::NewResourceForTest(client_, clock_);
    // The snapshot is put in place already "available", so no snapshot create or wait comes before
    // the image's own. Its id and project have to match what Plan names and the "p-one" the tests
    // expect; 1LL << 30 is 1073741824 bytes.
    fake_.Put("/v1/projects/p-one/compute/snapshots/snap-src",
              {{"availabilityZone", "z"}, {"createdAt", "2026-01-01T00:00:00Z"}, {"createdBy", "u"},
               {"displayName", "src"}, {"id", "snap-src"}, {"name", "src"}, {"projectId", "p-one"},
               {"quiesced", false}, {"region", "r"}, {"sizeBytes", 1LL << 30}, {"sourceVolumeId", "vol-1"},
               {"state", "available"}, {"storageClass", "standard"}, {"updatedAt", "2026-01-01T00:00:00Z"}});
  }

  // Sets no project: a test that works out the create's key itself has to fill in "p-one" first.
  ComputeImageFromSnapshotModel Plan(std::string name) {
    ComputeImageFromSnapshotModel m = NewPlan<ComputeImageFromSnapshotModel>(schema_);
    m.Name = StringValue::Known(std::move(name));
    m.SourceSnapshotId = StringValue::Known("snap-src");
    m.Architecture = StringValue::Known("amd64");  // the schema's default
    return m;
  }

  // Initialized with the fixture object, before SetUp runs, so Plan and the helpers can use it at
  // any point of a test.
  const tf::schema::Schema schema_ = resource_compute_image_from_snapshot::ComputeImageFromSnapshotResourceSchema(base::Context::Background());
  std::unique_ptr<tf::resource::Resource> resource_;
};

TEST_F(ImageFromSnapshotAgainstFake, CreateWaitsUpdatesAndDeletes) {
  // Makes the fake take more than one read to change a state, so the create really sleeps and
  // Sleeps().front() below has an entry to look at.
  Control("compute/settings", {{"readsPerTransition", 2}}, "PUT");
  ComputeImageFromSnapshotModel plan = Plan("golden");
  // A configured empty string is not the same as null: the state has to give back "" even though
  // the platform's record leaves the field out, or the result would differ from the plan.
  plan.OsFamily = StringValue::Known("");
  plan.Tags = types::MapValue::Must(types::StringType(), {{"tier", StringValue::Known("base")}});
  auto created = Create(*resource_, schema_, plan);
  // The message after << is evaluated only when the assertion fails, so diagnostics[0] is not
  // touched while the list is empty.
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  // Values the platform assigns are unknown in a plan; none may still be unknown once the create
  // has returned.
  EXPECT_TRUE(created.state.Raw().IsWhollyKnown());
  ComputeImageFromSnapshotModel got;
  ASSERT_FALSE(created.state.Get(got).HasError());
  EXPECT_TRUE(got.Id.ValueString().starts_with("img-"));
  EXPECT_EQ(got.OsFamily, StringValue::Known(""));  // sent, left out by the platform
  EXPECT_TRUE(got.OsVersion.IsNull());
  EXPECT_TRUE(got.ClassCopies.IsNull());
  EXPECT_EQ(got.Tags, plan.Tags);
  EXPECT_EQ(clock_.Sleeps().front(), std::chrono::seconds(2));
  // The first recorded request is the create itself, so its body and header can be taken from the
  // front. It is copied here because the record is cleared later in the test.
  const auto create = fake_.Requests().front();
  EXPECT_EQ(create.JsonBody()->at("architecture"), "amd64");
  // The create ran with the project left out of the plan, but the key's scope contains it. Without
  // this line the key worked out here would differ from the one sent.
  plan.ProjectId = StringValue::Known("p-one");
  const common::IdempotencyInputs key = resource_compute_image_from_snapshot::CreateKey(plan);
  EXPECT_EQ(create.Header("Idempotency-Key"), velmoraclient::DeterministicKey(key.scope, key.fingerprint));

  // Starts from the state the create returned, so id and project carry over and just the version
  // and the description differ between prior and plan.
  ComputeImageFromSnapshotModel changed = got;
  changed.OsVersion = StringValue::Known("24.04");
  changed.Description = StringValue::Known("golden base");
  auto updated = Update(*resource_, schema_, got, changed);
  ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
  EXPECT_EQ(updated.state.Raw().Attribute("os_version"), tf::tftypes::Value::String("24.04"));

  // Drops the requests of the create and the update, so the loop below sees those of the delete
  // alone.
  fake_.ClearRequests();
  auto deleted = Delete(*resource_, updated.state);
  ASSERT_FALSE(deleted.diagnostics.HasError()) << deleted.diagnostics[0].detail;
  for (const auto& r : fake_.Requests()) {
    // The wait's reads are in the record as well; it is the DELETE that has to go out without
    // query parameters.
    if (r.method == "DELETE") {
      EXPECT_EQ(r.query, "");
    }
  }
  // Reading an image that is gone empties the state, which is how the resource reports that it no
  // longer exists.
  EXPECT_TRUE(Read(*resource_, updated.state).state.IsNull());
}

TEST_F(ImageFromSnapshotAgainstFake, FailuresNameTheImage) {
  Control("compute/image-outcomes", {{"outcome", "error"}});
  auto failed = Create(*resource_, schema_, Plan("broken"));
  ASSERT_TRUE(failed.diagnostics.HasError());
  // The image exists on the platform although its create failed. Losing the state here would leave
  // it behind with nothing tracking it.
  ASSERT_FALSE(failed.state.IsNull());  // tracked, to be replaced
  EXPECT_TRUE(failed.state.Raw().IsWhollyKnown());
  // The platform picks the id, so the expected message has to be built from the state.
  const std::string id = failed.state.Raw().Attribute("id").AsString();
  EXPECT_EQ(failed.diagnostics[0].summary, "Create image from snapshot");
  EXPECT_EQ(failed.diagnostics[0].detail, "image " + id + " image entered `error` state during reconciliation");

  // Pairs a delete outcome with the ending its error must have: the platform's own reason, or the
  // fallback text when it gives none.
  struct Case {
    const char* name;
    Json outcome;
    std::string reason;
  };
  const Case cases[] = {
      {"with a reason", {{"outcome", "delete-error"}, {"stateReason", "backing snapshot busy"}},
       "backing snapshot busy"},
      {"without one", {{"outcome", "delete-error"}}, "no reason reported"},
  };
  // Numbers the images "held-0" and "held-1". The name is part of the create's idempotency key, so
  // a repeated name would send the second create under the first one's key.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto created = Create(*resource_, schema_, Plan("held-" + std::to_string(n++)));
    ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
    // Set once the image exists, so the create above succeeds and the delete below is what meets
    // the outcome.
    Control("compute/image-outcomes", c.outcome);
    auto held = Delete(*resource_, created.state);
    ASSERT_TRUE(held.diagnostics.HasError());
    const std::string held_id = created.state.Raw().Attribute("id").AsString();
    EXPECT_EQ(held.diagnostics[0].summary, "Delete image");
    EXPECT_EQ(held.diagnostics[0].detail, "image " + held_id +
                                              " entered state \"error\" during delete and will not be removed "
                                              "without intervention: " + c.reason);
  }
}

TEST_F(ImageFromSnapshotAgainstFake, StaleReplaysAreSentAgainUnderAFreshKey) {
  // The path is the collection the creates post to. The field's name and the setter belong
  // together: both have to mean the description, one in the platform's record and one in the
  // model.
  ExpectStaleReplaysResent(*resource_, schema_, Plan("again"), "/v1/projects/p-one/compute/images", "description",
                           [](ComputeImageFromSnapshotModel& m, const char* text) { m.Description = StringValue::Known(text); });
}

}  // namespace
}  // namespace storage
