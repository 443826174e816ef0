// velmora_instance's in-place updates against the fake platform over
// loopback HTTP: the order of an update's steps, what it leaves alone, and
// the idempotency keys of repeated changes. The texts of the steps that
// warn or fail are in instance_update_messages_integration_test.cpp.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "api/gen/types.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/test_values.h"
#include "internal/resources/compute/instance.h"
#include "internal/resources/compute/instance_test_fixture.h"
#include "internal/velmoraclient/idempotency.h"
#include "tests/fakeapi/fake_platform.h"

namespace compute {
namespace {

using common::testing::Strings;
namespace types = tf::types;
using types::BoolValue;
using types::Int64Value;
using types::StringValue;

// A->B, B->A, A->B: each update reaches the platform, the third too,
// although its inputs are the first one's.
TEST_F(InstanceAgainstFake, RepeatedChangesAreEachApplied) {
  InstanceModel state = Created();
  const std::string instance = "/v1/projects/p-one/compute/instances/" + state.Id.ValueString();
  std::set<std::string> keys;
  // Passes 1 and 3 ask for the same description, and so do passes 2 and 4. A key built from the
  // inputs alone would therefore come up twice, and the set would catch it.
  for (const char* description : {"B", "A", "B", "A"}) {
    SCOPED_TRACE(description);
    InstanceModel plan = state;
    plan.Description = StringValue::Known(description);
    // Read before Update runs, because the key covers the update time the instance had before the
    // change; reading it afterwards could give the time the patch itself wrote.
    auto revision = gen::ParseTime((*fake_.Get(instance))["updatedAt"].get<std::string>());
    ASSERT_TRUE(revision);
    // Drops the requests of the create and of the earlier passes, so the loop below sees this
    // update's only.
    fake_.ClearRequests();
    auto resp = Update(state, plan);
    ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
    for (const auto& r : fake_.Requests()) {
      if (r.method == "PATCH" && r.path == instance) {
        EXPECT_EQ(r.Header("Idempotency-Key"),
                  velmoraclient::FirstKeyOf(resource_instance::UpdateRequest(plan, gen::FormatTime(*revision))));
        // insert() reports false when an earlier pass already used the key, and also when one pass
        // sends the patch twice.
        EXPECT_TRUE(keys.insert(r.Header("Idempotency-Key")).second) << "a key used twice";
      }
    }
    // Overwrites `state` with the result of this update, so the next pass plans from what the
    // platform now holds, as a second apply would.
    ASSERT_FALSE(resp.state.Get(state).HasError());
    EXPECT_EQ((*fake_.Get(instance))["description"], description);
    EXPECT_EQ(state.Description, StringValue::Known(description));
  }
  // Catches a pass that sent no PATCH at all, which the checks inside the request loop would let
  // through because they run only on a match.
  EXPECT_EQ(keys.size(), 4u);
}

TEST_F(InstanceAgainstFake, UpdateRunsItsStepsInOrder) {
  InstanceModel prior = Created();
  InstanceModel plan = prior;
  // Every step gets a reason to run in the same update. Display name and autostart have no action
  // of their own and travel together in the final PATCH of the instance.
  plan.IamInstanceProfileId = StringValue::Known("iprof-abc");
  plan.AgentEnabled = BoolValue::Known(false);
  plan.SecurityGroupIds = Strings({"sg-b", "sg-a"});
  // Sized relative to the prior volume, so this stays a growth whatever size the fixture creates.
  plan.RootVolumeSizeBytes = Int64Value::Known(prior.RootVolumeSizeBytes.ValueInt64() + kGiB);
  plan.MetadataOptions = Options(StringValue::Known("optional"));
  plan.DisplayName = StringValue::Known("Web");
  plan.DesiredState = StringValue::Known("stopped");
  plan.Autostart = BoolValue::Known(true);
  // Unknown stands for a computed value that the update may change. Update has to replace it with
  // the state it finds, here "stopped".
  plan.State = StringValue::Unknown();
  fake_.ClearRequests();
  const std::string instance = "/v1/projects/p-one/compute/instances/" + prior.Id.ValueString();

  auto resp = Update(prior, plan);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  // The vectors are compared whole, so a step out of place, missing or repeated fails. The desired
  // state adds no entry of its own.
  EXPECT_EQ(Changes(), (std::vector<std::string>{
                           "POST " + instance + "/actions/replace-instance-profile",
                           "POST " + instance + "/actions/disable-agent",
                           "PATCH /v1/projects/p-one/network/network-interfaces/" + prior.PrimaryNicId.ValueString(),
                           "POST /v1/projects/p-one/compute/volumes/" + prior.RootVolumeId.ValueString() +
                               "/actions/resize",
                           "POST " + instance + "/actions/modify-metadata-options",
                           "PATCH " + instance,
                       }));
  // The key covers the update time the instance showed just before (its
  // exact value: RepeatedChangesAreEachApplied).
  for (const auto& r : fake_.Requests()) {
    // The path is checked as well as the method because the network interface is changed with a
    // PATCH too.
    if (r.method != "PATCH" || r.path != instance) continue;
    EXPECT_EQ(r.Header("Idempotency-Key").size(), 36u);
    // This is the key that scope and fingerprint alone would give, without the update time; the
    // one sent must differ from it.
    EXPECT_NE(r.Header("Idempotency-Key"),
              velmoraclient::DeterministicKey(resource_instance::UpdateKey(plan).scope, resource_instance::UpdateKey(plan).fingerprint));
    EXPECT_EQ((*r.JsonBody())["autostart"], true);
  }
  InstanceModel got;
  ASSERT_FALSE(resp.state.Get(got).HasError());
  EXPECT_EQ(got.State, StringValue::Known("stopped"));
  // The groups were planned as sg-b before sg-a, and the state must return them in that order,
  // since a sorted list would differ from the plan.
  EXPECT_EQ(got.SecurityGroupIds, Strings({"sg-b", "sg-a"}));
  EXPECT_EQ(got.RootVolumeSizeBytes, plan.RootVolumeSizeBytes);
  EXPECT_EQ(got.MetadataOptions.HttpTokens, StringValue::Known("optional"));
  EXPECT_EQ(got.IamInstanceProfileId, StringValue::Known("iprof-abc"));
  EXPECT_EQ(got.Autostart, BoolValue::Known(true));
  // No attribute may stay unknown after an apply, including those this test does not name.
  EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
}

TEST_F(InstanceAgainstFake, UpdateLeavesAnUnconfiguredProfileAlone) {
  InstanceModel prior = Created();
  fake_.ClearRequests();
  InstanceModel plan = prior;
  // Unknown here means the configuration says nothing about the attribute. Neither the profile nor
  // the metadata options may be taken for a change, so the display name's PATCH is the one request
  // expected.
  plan.IamInstanceProfileId = StringValue::Unknown();
  plan.MetadataOptions = resource_instance::NewMetadataOptionsValueUnknown();
  plan.DisplayName = StringValue::Known("Web");
  auto resp = Update(prior, plan);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  EXPECT_EQ(Changes(), (std::vector<std::string>{"PATCH /v1/projects/p-one/compute/instances/" + prior.Id.ValueString()}));
}

}  // namespace
}  // namespace compute
