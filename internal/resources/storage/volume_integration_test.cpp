// velmora_volume against the fake platform over loopback HTTP, with a clock
// that only moves when the waits sleep.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "codegen/generated/resource_volume_api.h"
#include "codegen/generated/resource_volume_resource.h"
#include "internal/resources/storage/volume.h"
#include "internal/resources/storage/test_support.h"
#include "internal/velmoraclient/idempotency.h"

namespace storage {
namespace {

namespace types = tf::types;
using fakeapi::Json;
using resource_volume::VolumeModel;
using tf::tftypes::Value;
using types::Int64Value;
using types::StringValue;

// The LL suffix makes the product 64-bit before it is scaled: 10 * kGiB is 10737418240, which does
// not fit in 32 bits.
constexpr std::int64_t kGiB = 1024LL * 1024 * 1024;

// The static local is built on the first call and then shared, so plans and states in these tests
// are made against one schema object.
const tf::schema::Schema& Schema() {
  static const tf::schema::Schema s = volumeSchema(base::Context::Background());
  return s;
}

// A test usually takes a model from NewPlan, turns it into stored state with Created, and passes
// that state on as the prior of Update, Delete or Read. Those last three hand back the raw
// response, so a test can also assert on a failure.
class VolumeAgainstFake : public testing::AgainstFake {
 protected:
  // The base set-up has to come first, because the resource is built from the base's client_ and
  // clock_. Each test gets its own resource this way.
  void SetUp() override {
    AgainstFake::SetUp();
    resource_ = resource_volume::NewResourceForTest(client_, clock_);
  }

  // Names differ per test volume: the same inputs carry the same
  // idempotency key, which the platform answers with its first reply.
  VolumeModel NewPlan(std::string volume_name = "data") {
    // Only three attributes are filled in here; the others stay as the base's NewPlan leaves them,
    // and a test sets further ones itself.
    VolumeModel m = AgainstFake::NewPlan<VolumeModel>(Schema());
    m.Name = StringValue::Known(std::move(volume_name));
    m.SizeBytes = Int64Value::Known(10 * kGiB);
    m.StorageClass = StringValue::Known("standard");
    return m;
  }

  tf::resource::CreateResponse Create(const VolumeModel& m) { return AgainstFake::Create(*resource_, Schema(), m); }

  VolumeModel Created(VolumeModel plan) {
    // The text after << is evaluated only when the expectation fails, so diagnostics[0] is not
    // read from an empty list after a successful create.
    auto resp = Create(plan);
    EXPECT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    VolumeModel m;
    EXPECT_FALSE(resp.state.Get(m).HasError());
    return m;
  }

  tf::resource::UpdateResponse Update(const VolumeModel& prior, const VolumeModel& planned) {
    return AgainstFake::Update(*resource_, Schema(), prior, planned);
  }
  tf::resource::DeleteResponse Delete(const VolumeModel& prior) {
    return AgainstFake::Delete(*resource_, StateOf(Schema(), prior));
  }
  tf::resource::ReadResponse Read(const VolumeModel& prior) {
    return AgainstFake::Read(*resource_, StateOf(Schema(), prior));
  }

  std::unique_ptr<tf::resource::Resource> resource_;
};

TEST_F(VolumeAgainstFake, CreateWaitsKeepsEmptyValuesAndSendsItsKey) {
  // With three reads per transition the create cannot settle on its first look, which is what the
  // check for at least two sleeps below depends on.
  Control("compute/settings", {{"readsPerTransition", 3}}, "PUT");
  VolumeModel plan = NewPlan();
  // Known but empty values differ from null ones. They must show up both in the request body, as
  // "" and {}, and in the resulting state, or Terraform would see the applied values differ from
  // the plan.
  plan.Description = StringValue::Known("");
  plan.Tags = types::MapValue::Must(types::StringType(), {});
  VolumeModel got = Created(plan);
  EXPECT_TRUE(got.Id.ValueString().starts_with("vol-"));
  EXPECT_EQ(got.ProjectId, StringValue::Known("p-one"));
  EXPECT_EQ(got.Description, StringValue::Known(""));
  EXPECT_EQ(got.Tags, types::MapValue::Must(types::StringType(), {}));
  EXPECT_EQ(got.SizeBytes, Int64Value::Known(10 * kGiB));
  EXPECT_EQ(got.Driver, StringValue::Known("ceph-rbd"));
  // The plan names no limit, so after the create the attribute has to be null; Terraform does not
  // accept an unknown value once the apply is done.
  EXPECT_TRUE(got.IopsLimit.IsNull());
  EXPECT_GE(clock_.Sleeps().size(), 2u);

  const auto requests = fake_.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().method, "POST");
  EXPECT_EQ(*requests.front().JsonBody(),
            Json::parse(R"({"description":"","name":"data","sizeBytes":10737418240,"storageClass":"standard",
                            "tags":{}})"));
  // The plan left the project to the resource, which settled on p-one. The project is part of the
  // key's scope, so it has to be filled in before the expected key can be computed.
  plan.ProjectId = StringValue::Known("p-one");
  const IdempotencyInputs key = resource_volume::CreateKey(plan);
  EXPECT_EQ(requests.front().Header("Idempotency-Key"), velmoraclient::DeterministicKey(key.scope, key.fingerprint));
}

// A create whose wait fails must report the error and still return state. The volume exists by
// then, and without its id in state Terraform could neither refresh nor destroy it.
TEST_F(VolumeAgainstFake, CreateThatFailsItsWaitStaysTracked) {
  struct Case {
    std::string name;
    Json outcome;
    std::string detail;  // "{id}" stands for the volume's id
    std::size_t sleeps;
  };
  // The error outcome ends the wait after a single sleep. The stuck one uses up the whole limit:
  // 120 sleeps for 2m0s, so one second a sleep on average.
  const Case cases[] = {
      {"failed", {{"outcome", "error"}, {"stateReason", "pool full"}},
       "volume entered `error` state during create reconciliation", 1},
      {"stuck", {{"outcome", "stuck"}},
       "volume {id} never reached a stable state (last seen: creating) within 2m0s", 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Control("compute/volume-outcomes", c.outcome);
    // The clock keeps its record across the cases of the loop, so each case counts only the sleeps
    // added after this point.
    const std::size_t before = clock_.Sleeps().size();
    auto resp = Create(NewPlan(c.name));
    ASSERT_TRUE(resp.diagnostics.HasError());
    ASSERT_FALSE(resp.state.IsNull());
    // Attributes the platform never got to report must have been resolved too, since state with
    // unknown values cannot be stored.
    EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
    const std::string id = resp.state.Raw().Attribute("id").AsString();
    EXPECT_TRUE(id.starts_with("vol-"));
    EXPECT_EQ(resp.state.Raw().Attribute("project_id"), Value::String("p-one"));
    std::string detail = c.detail;
    // The 4 is the length of "{id}". The id is known only after the create, so the expected text
    // is completed here; the first case has no placeholder and stays as it is.
    if (auto at = detail.find("{id}"); at != std::string::npos) detail.replace(at, 4, id);
    EXPECT_EQ(resp.diagnostics[0].summary, "Create volume");
    EXPECT_EQ(resp.diagnostics[0].detail, detail);
    EXPECT_EQ(clock_.Sleeps().size() - before, c.sleeps);
  }
}

TEST_F(VolumeAgainstFake, UpdateGrowsTheVolumeThenSendsTheChange) {
  VolumeModel prior = Created(NewPlan());
  VolumeModel plan = prior;
  plan.SizeBytes = Int64Value::Known(20 * kGiB);
  plan.DisplayName = StringValue::Known("Data");
  plan.Tags = types::MapValue::Must(types::StringType(), {{"team", StringValue::Known("db")}});
  // Forgets the requests of the create, so that Changes() below lists only what the update sent.
  fake_.ClearRequests();
  auto resp = Update(prior, plan);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  VolumeModel got;
  ASSERT_FALSE(resp.state.Get(got).HasError());
  EXPECT_EQ(got.SizeBytes, Int64Value::Known(20 * kGiB));
  EXPECT_EQ(got.DisplayName, StringValue::Known("Data"));
  const std::string path = "/v1/projects/p-one/compute/volumes/" + prior.Id.ValueString();
  // The order matters here: growing is an action of its own and goes out before the PATCH with the
  // remaining attributes.
  EXPECT_EQ(Changes(), (std::vector<std::string>{"POST " + path + "/actions/resize", "PATCH " + path}));
  // UpdateKey sees only the plan, so this key would be the same for every update with equal
  // inputs.
  const IdempotencyInputs key = resource_volume::UpdateKey(plan);
  for (const auto& r : fake_.Requests()) {
    if (r.method == "PATCH") {
      // The key covers the volume's update time as read before the change.
      EXPECT_FALSE(r.Header("Idempotency-Key").empty());
      EXPECT_NE(r.Header("Idempotency-Key"), velmoraclient::DeterministicKey(key.scope, key.fingerprint));
      // The size is missing from the body because the resize action has already carried it.
      EXPECT_EQ(*r.JsonBody(), Json::parse(R"({"displayName":"Data","tags":{"team":"db"}})"));
    }
  }

  // The same size sends no resize.
  fake_.ClearRequests();
  // Prior and plan are the same model, so the sizes match, yet the PATCH is still sent.
  ASSERT_FALSE(Update(got, got).diagnostics.HasError());
  EXPECT_EQ(Changes(), (std::vector<std::string>{"PATCH " + path}));
}

TEST_F(VolumeAgainstFake, StaleReplaysAreSentAgainUnderAFreshKey) {
  // Created, deleted behind Terraform's back, created again with the same
  // inputs: the platform replays the first answer, a volume that is gone.
  VolumeModel first = Created(NewPlan("again"));
  ASSERT_FALSE(Delete(first).diagnostics.HasError());
  VolumeModel second = Created(NewPlan("again"));
  EXPECT_NE(second.Id, first.Id);
  EXPECT_TRUE(fake_.Get("/v1/projects/p-one/compute/volumes/" + second.Id.ValueString()).has_value());
  std::vector<std::string> keys;
  for (const auto& r : fake_.Requests()) {
    // The suffix keeps only creates; a resize is a POST too, but its path ends in /actions/resize.
    if (r.method == "POST" && r.path.ends_with("/compute/volumes")) keys.push_back(r.Header("Idempotency-Key"));
  }
  ASSERT_EQ(keys.size(), 3u);  // first create, the replayed one, the resend
  // The second create computes the same key as the first because its inputs are equal. Only the
  // resend after the stale answer departs from it.
  EXPECT_EQ(keys[0], keys[1]);
  EXPECT_NE(keys[2], keys[1]);

  // A→B→A→B: every change reaches the platform, none is answered from an
  // earlier one's record.
  VolumeModel state = second;
  // Each round starts from the state the last one returned. The third round asks for "B" again, so
  // a key made from the plan alone would repeat that of the first round.
  for (const char* name : {"B", "A", "B"}) {
    VolumeModel plan = state;
    plan.DisplayName = StringValue::Known(name);
    auto resp = Update(state, plan);
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    ASSERT_FALSE(resp.state.Get(state).HasError());
    // Asks the fake directly, because a replayed reply could carry the expected name while the
    // stored volume kept the old one.
    auto live = fake_.Get("/v1/projects/p-one/compute/volumes/" + second.Id.ValueString());
    ASSERT_TRUE(live.has_value());
    EXPECT_EQ((*live)["displayName"], name);
  }
}

TEST_F(VolumeAgainstFake, DeleteWaitsUntilGoneAndGivesUpOnABlockedDelete) {
  VolumeModel gone = Created(NewPlan());
  auto resp = Delete(gone);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  EXPECT_EQ(Read(gone).state.IsNull(), true);  // 404: removed from state
  // Already gone: no wait at all.
  const std::size_t before = clock_.Sleeps().size();
  // Deleting a volume that no longer exists counts as success, so a destroy can be repeated.
  EXPECT_FALSE(Delete(gone).diagnostics.HasError());
  EXPECT_EQ(clock_.Sleeps().size(), before);

  VolumeModel held = Created(NewPlan("held"));
  Control("compute/volume-outcomes", {{"outcome", "delete-blocked"}});
  resp = Delete(held);
  ASSERT_TRUE(resp.diagnostics.HasError());
  EXPECT_EQ(resp.diagnostics[0].summary, "Delete volume");
  EXPECT_EQ(resp.diagnostics[0].detail, "volume " + held.Id.ValueString() + " did not reach `deleted` within 2m0s");
  // After the failed delete the volume must still be readable, and its state_reason tells the user
  // what holds it back.
  auto read = Read(held);
  ASSERT_FALSE(read.diagnostics.HasError());
  EXPECT_EQ(read.state.Raw().Attribute("state_reason"), Value::String("the volume still has snapshots"));
}

}  // namespace
}  // namespace storage
