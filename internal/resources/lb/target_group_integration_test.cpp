// The target group against the fake platform over loopback HTTP: the
// create's body and key, the display name changed by a PATCH that holds it
// alone, a vanished group, and a delete the platform refuses while a
// listener forwards to the group.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "codegen/generated/resource_target_group_api.h"
#include "codegen/generated/resource_target_group_resource.h"
#include "internal/resources/lb/load_balancer.h"
#include "internal/resources/lb/test_support.h"
#include "internal/velmoraclient/idempotency.h"

namespace lb {
namespace {

namespace types = tf::types;
using ::testing::HasSubstr;
using testing::FirstError;
using testing::Json;
using types::Int64Value;
using types::StringValue;

// Runs the generated target group resource against the fake platform. The system clock will do
// here, since neither create nor delete of a group waits.
class TargetGroupAgainstFake : public testing::OverHTTP {
 protected:
  void SetUp() override {
    OverHTTP::SetUp();
    tg_ = testing::Make(resource_target_group::NewResourceForTest(client_, velmoraclient::SystemWaitClock()));
  }

  // Leaves ProjectId unset on purpose: the provider's default project, p-one, has to fill it in.
  TargetGroupModel Plan() const {
    auto m = tg_.NewPlan<TargetGroupModel>();
    m.Name = StringValue::Known("web");
    m.VpcId = StringValue::Known("vpc-1");
    m.Port = Int64Value::Known(8080);
    m.TargetType = StringValue::Known("instance");
    m.Protocol = StringValue::Known("HTTP");
    return m;
  }

  testing::Subject tg_;
};

TEST_F(TargetGroupAgainstFake, CreateThenRenameInPlace) {
  TargetGroupModel plan = Plan();
  // A configured "" differs from an unset name: it is sent as "" in the body and must come back as
  // "" in the state, not as null.
  plan.DisplayName = StringValue::Known("");
  auto created = tg_.Create(plan);
  ASSERT_FALSE(created.diagnostics.HasError()) << FirstError(created.diagnostics);
  auto m = Stored<TargetGroupModel>(created.state);
  EXPECT_EQ(m.DisplayName, StringValue::Known(""));
  EXPECT_EQ(m.ProjectId, StringValue::Known("p-one"));
  // The body checked below carries no delay, so 300 is not a value the create sent.
  EXPECT_EQ(m.DeregistrationDelaySeconds, Int64Value::Known(300));
  EXPECT_TRUE(m.AutoScalingGroupIds.Elements().empty());
  auto posts = Sent("POST", "/lb/target-groups");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(Json::parse(posts[0].body), Json::parse(R"({"displayName":"","name":"web","port":8080,
      "protocol":"HTTP","targetType":"instance","vpcId":"vpc-1"})"));
  // The key's scope contains the project, which the plan left open. It has to be filled in here,
  // or the key computed by the test would differ from the one the resource sent.
  plan.ProjectId = StringValue::Known("p-one");
  const auto key = resource_target_group::CreateKey(plan);
  EXPECT_EQ(posts[0].Header("Idempotency-Key"), velmoraclient::DeterministicKey(key.scope, key.fingerprint));

  // Forgets the create's requests, so that the checks below see the update's alone: one PATCH and
  // no POST, which shows that the group was renamed and not replaced.
  fake_.ClearRequests();
  TargetGroupModel renamed = m;
  renamed.DisplayName = StringValue::Known("Web tier");
  auto updated = tg_.Update(m, renamed);
  ASSERT_FALSE(updated.diagnostics.HasError()) << FirstError(updated.diagnostics);
  EXPECT_EQ(Stored<TargetGroupModel>(updated.state).DisplayName, StringValue::Known("Web tier"));
  auto patches = Sent("PATCH", "/lb/target-groups/" + m.Id.ValueString());
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(Json::parse(patches[0].body), Json::parse(R"({"displayName":"Web tier"})"));
  EXPECT_TRUE(Sent("POST", "/lb/target-groups").empty());
}

// Both plans are equal and so give the same key. The three POSTs are the first create, the second
// create whose replayed answer names the deleted group, and the resend under a fresh key that
// makes a new one.
TEST_F(TargetGroupAgainstFake, AReplayNamingADeletedGroupIsSentAgainWithAFreshKey) {
  auto first = Stored<TargetGroupModel>(tg_.Create(Plan()).state);
  ASSERT_TRUE(fake_.Delete("/v1/projects/p-one/lb/target-groups/" + first.Id.ValueString()));
  auto again = tg_.Create(Plan());
  ASSERT_FALSE(again.diagnostics.HasError()) << FirstError(again.diagnostics);
  EXPECT_NE(Stored<TargetGroupModel>(again.state).Id, first.Id);
  EXPECT_EQ(Sent("POST", "/lb/target-groups").size(), 3u);
}

// The steps build on each other: a listener that forwards to the group blocks its delete with a
// 409, removing the listener frees it, and the calls after that meet a group that no longer
// exists.
TEST_F(TargetGroupAgainstFake, ErrorsOfTheCalls) {
  auto m = Stored<TargetGroupModel>(tg_.Create(Plan()).state);
  const std::string path = "/v1/projects/p-one/lb/target-groups/" + m.Id.ValueString();
  fake_.Put("/v1/projects/p-one/lb/listeners/lis-1",
            {{"id", "lis-1"}, {"defaultAction", {{"type", "forward"}, {"targetGroupId", m.Id.ValueString()}}}});
  auto refused = tg_.Delete(m);
  ASSERT_TRUE(refused.diagnostics.HasError());
  EXPECT_THAT(FirstError(refused.diagnostics), HasSubstr("Delete target group: http 409"));
  ASSERT_TRUE(fake_.Delete("/v1/projects/p-one/lb/listeners/lis-1"));
  EXPECT_FALSE(tg_.Delete(m).diagnostics.HasError());
  EXPECT_FALSE(fake_.Get(path));
  // Deleting a group that is already gone succeeds, so a repeated delete does no harm.
  EXPECT_FALSE(tg_.Delete(m).diagnostics.HasError());

  // A vanished group is no error for a read, which answers with a null state. An update has
  // nothing to change and reports the 404.
  auto read = tg_.Read(m);
  EXPECT_FALSE(read.diagnostics.HasError());
  EXPECT_TRUE(read.state.Raw().IsNull());
  TargetGroupModel renamed = m;
  renamed.DisplayName = StringValue::Known("x");
  auto update = tg_.Update(m, renamed);
  ASSERT_TRUE(update.diagnostics.HasError());
  EXPECT_THAT(FirstError(update.diagnostics), HasSubstr("Update target group: http 404"));

  // The plan converts without trouble and the platform refuses it, so the error carries the http
  // status. No state may remain, as no group was made.
  TargetGroupModel bad = Plan();
  bad.Protocol = StringValue::Known("TCP");
  auto refused_create = tg_.Create(bad);
  ASSERT_TRUE(refused_create.diagnostics.HasError());
  EXPECT_THAT(FirstError(refused_create.diagnostics), HasSubstr("Create target group: http 400"));
  EXPECT_TRUE(refused_create.state.Raw().IsNull());
}

}  // namespace
}  // namespace lb
