// velmora_instance's creates against the fake platform over loopback HTTP,
// with a clock that only moves when the waits sleep: the waits, the
// idempotency keys, and what stays tracked when a create does not finish.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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
using tf::tftypes::Value;
using types::StringValue;

TEST_F(InstanceAgainstFake, CreateWaitsAndAppliesMetadataOptions) {
  InstanceModel plan = NewPlan();
  plan.MetadataOptions = Options(StringValue::Known("optional"));
  auto resp = Create(plan);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  InstanceModel got;
  ASSERT_FALSE(resp.state.Get(got).HasError());
  EXPECT_EQ(got.State, StringValue::Known("running"));
  EXPECT_EQ(got.ProjectId, StringValue::Known("p-one"));
  EXPECT_EQ(got.MetadataOptions.HttpTokens, StringValue::Known("optional"));
  EXPECT_EQ(got.MetadataOptions.HttpEndpoint, StringValue::Known("enabled"));
  EXPECT_EQ(got.SecurityGroupIds, Strings({"sg-a"}));
  EXPECT_TRUE(got.RootVolumeSizeBytes.State() == types::ValueState::kKnown);
  EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
  EXPECT_GE(clock_.Sleeps().size(), 2u);  // several reads before "running"

  const auto requests = fake_.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().method, "POST");
  plan.ProjectId = StringValue::Known("p-one");
  EXPECT_EQ(requests.front().Header("Idempotency-Key"),
            velmoraclient::DeterministicKey(resource_instance::CreateKey(plan).scope,
                                            resource_instance::CreateKey(plan).fingerprint));
  EXPECT_FALSE(requests.front().JsonBody()->contains("metadataOptions"));
  const auto changes = Changes();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_TRUE(changes[1].ends_with("/actions/modify-metadata-options")) << changes[1];
}

// User data may carry a secret: its key is the sealed fingerprint's, never
// the plain digest whoever sees the key could recompute from a guess.
TEST_F(InstanceAgainstFake, ACreateWithUserDataIsKeyedByTheSealedFingerprint) {
  InstanceModel plan = NewPlan();
  plan.UserData = StringValue::Known("#cloud-config\npassword: hunter2");
  auto resp = Create(plan);
  ASSERT_FALSE(resp.diagnostics.HasError()) << resp.diagnostics[0].detail;
  const auto requests = fake_.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().method, "POST");
  const std::string key = requests.front().Header("Idempotency-Key");
  plan.ProjectId = StringValue::Known("p-one");
  const std::string plain = resource_instance::CreateKey(plan).fingerprint;
  EXPECT_NE(key, velmoraclient::DeterministicKey(resource_instance::CreateKey(plan).scope, plain));
  EXPECT_EQ(key, velmoraclient::DeterministicKey(resource_instance::CreateKey(plan).scope,
                                                 client_->SealedFingerprint(plain)));
}

TEST_F(InstanceAgainstFake, CreateThatEndsInErrorStaysTracked) {
  Control("compute/instance-outcomes", {{"outcome", "error"}, {"stateReason", "no capacity"}});
  auto resp = Create(NewPlan());
  ASSERT_TRUE(resp.diagnostics.HasError());
  EXPECT_EQ(resp.diagnostics[0].summary, "Create instance");
  EXPECT_EQ(resp.diagnostics[0].detail, "instance entered `error` state during create reconciliation: no capacity");
  ASSERT_FALSE(resp.state.IsNull());
  EXPECT_TRUE(resp.state.Raw().IsWhollyKnown());
  EXPECT_TRUE(resp.state.Raw().Attribute("id").AsString().starts_with("i-"));
  EXPECT_EQ(resp.state.Raw().Attribute("project_id"), Value::String("p-one"));
  EXPECT_EQ(resp.state.Raw().Attribute("state"), Value::String("error"));
}

TEST_F(InstanceAgainstFake, CreateWaitGivesUpAfterTwoMinutes) {
  Control("compute/instance-outcomes", {{"outcome", "stuck"}});
  auto resp = Create(NewPlan());
  ASSERT_TRUE(resp.diagnostics.HasError());
  const std::string id = resp.state.Raw().Attribute("id").AsString();
  EXPECT_EQ(resp.diagnostics[0].detail,
            "instance " + id + " never reached a stable state (last seen: creating) within 2m0s");
  EXPECT_EQ(clock_.Sleeps().size(), 120u);
}

// The platform still holds the answer to the first create's key when the
// same plan is created again after the instance was terminated behind
// Terraform's back: the replay names the gone instance, whose wait reads
// 404 at once; the create goes out once more with a fresh key.
TEST_F(InstanceAgainstFake, CreateOfAGoneInstanceIsSentAgainWithAFreshKey) {
  const InstanceModel first = Created();
  const std::string instances = "/v1/projects/p-one/compute/instances";
  ASSERT_TRUE(fake_.Delete(instances + "/" + first.Id.ValueString()));
  fake_.ClearRequests();
  const std::size_t slept_before = clock_.Sleeps().size();

  InstanceModel again = Created();
  EXPECT_NE(again.Id, first.Id);
  EXPECT_EQ(again.State, StringValue::Known("running"));
  std::vector<std::string> keys;
  for (const auto& r : fake_.Requests()) {
    if (r.method == "POST" && r.path == instances) keys.push_back(r.Header("Idempotency-Key"));
  }
  InstanceModel plan = NewPlan();
  plan.ProjectId = StringValue::Known("p-one");
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], velmoraclient::FirstKeyOf(resource_instance::CreateRequest(plan)));
  EXPECT_NE(keys[1], keys[0]);
  EXPECT_EQ(keys[1].size(), 36u);
  EXPECT_EQ(fake_.List(instances).size(), 1u);
  EXPECT_LT(clock_.Sleeps().size() - slept_before, 10u) << "the 404 ends the first wait at once";
}

TEST_F(InstanceAgainstFake, CreateWaitThatReadsGoneSaysSoAtOnce) {
  // The platform takes the instance away while it is being created.
  fake_.Handle("GET", "/v1/projects/{p}/compute/instances/{id}", [](const fakeapi::Request& r) {
    return std::optional<fakeapi::Reply>(fakeapi::ProblemReply(404, "NOT_FOUND", "no instance", r.path));
  });
  auto resp = Create(NewPlan());
  ASSERT_TRUE(resp.diagnostics.HasError());
  EXPECT_EQ(resp.diagnostics[0].summary, "Create instance");
  EXPECT_NE(resp.diagnostics[0].detail.find("is gone: it reads 404"), std::string::npos) << resp.diagnostics[0].detail;
  EXPECT_LT(clock_.Sleeps().size(), 5u);
  std::size_t posts = 0;
  for (const auto& r : fake_.Requests()) posts += r.method == "POST" ? 1 : 0;
  EXPECT_EQ(posts, 2u) << "sent once more with a fresh key, then given up";
  // The platform refused the resend (the name is taken: the first instance
  // exists after all), so the first instance stays tracked, to be tainted.
  const auto instances = fake_.List("/v1/projects/p-one/compute/instances");
  ASSERT_EQ(instances.size(), 1u);
  ASSERT_FALSE(resp.state.IsNull());
  EXPECT_EQ(resp.state.Raw().Attribute("id"), Value::String(instances[0]["id"].get<std::string>()));
}

}  // namespace
}  // namespace compute
