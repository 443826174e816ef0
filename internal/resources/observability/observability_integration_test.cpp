// The observability resources' calls against the fake platform over loopback
// HTTP: creates whose follow-up fails stay tracked, repeated changes are all
// applied under keys that cover the object's update time, and deletes judge
// the status alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "codegen/generated/resource_dashboard.h"
#include "codegen/generated/resource_log_group.h"
#include "codegen/generated/resource_dashboard_resource.h"
#include "codegen/generated/resource_log_group_resource.h"
#include "codegen/generated/resource_notification_channel.h"
#include "codegen/generated/resource_notification_channel_api.h"
#include "codegen/generated/resource_notification_channel_resource.h"
#include "internal/resources/common/over_http_test_support.h"
#include "tests/fakeapi/fake_platform.h"

namespace observability {
namespace {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::Value;
using dashboardModel = resource_dashboard::DashboardModel;
using notificationChannelModel = resource_notification_channel::NotificationChannelModel;

using ObservabilityOverHTTP = common::testing::ResourcesOverHTTP;

// ProjectId is left Unknown, so the provider's default project has to fill it; the tests below
// look for the object under p-1.
resource_log_group::LogGroupModel PlannedLogGroup() {
  resource_log_group::LogGroupModel m;
  m.Name = types::StringValue::Known("app.logs");
  m.ProjectId = types::StringValue::Unknown();
  m.Id = types::StringValue::Unknown();
  m.DisplayName = types::StringValue::Unknown();
  m.Description = types::StringValue::Unknown();
  m.EmfEnabled = types::BoolValue::Known(false);
  m.RetentionDays = types::Int64Value::Unknown();
  m.Tags = types::MapValue::Unknown(types::StringType());
  m.Origin = types::StringValue::Unknown();
  return m;
}

// The object exists on the platform once the POST has succeeded. If the failed read dropped it
// from state, Terraform would lose track of it and a later apply would try to create it again.
TEST_F(ObservabilityOverHTTP, ACreateWhoseReadBackFailsStaysTrackedWithTheError) {
  auto c = Make(resource_dashboard::NewResource());
  dashboardModel plan;
  plan.Id = types::StringValue::Unknown();
  plan.ProjectId = types::StringValue::Unknown();
  plan.Name = types::StringValue::Known("overview");
  plan.DisplayName = types::StringValue::Unknown();
  plan.BodyJson = types::StringValue::Known(R"({ "title": "x" })");
  plan.Tags = types::MapValue::Unknown(types::StringType());
  plan.Origin = types::StringValue::Unknown();
  // The fault names GET and the path with its trailing slash, so it hits the read of a single
  // dashboard and lets the create's POST to the collection through. The id is not known yet, so
  // the path stops before it.
  fake_.FailNext(-1, 403, "", "/v1/projects/p-1/observability/dashboards/", "GET");
  resource::CreateResponse resp = Create(c, plan);
  ASSERT_TRUE(resp.diagnostics.HasError());
  EXPECT_EQ(resp.diagnostics[0].summary, "Create dashboard");
  dashboardModel state;
  ASSERT_FALSE(resp.state.Get(state).HasError());
  ASSERT_TRUE(types::Known(state.Id));
  // Asks the fake itself, not the resource, to show that the id in state belongs to an object that
  // was really created.
  EXPECT_TRUE(fake_.Get("/v1/projects/p-1/observability/dashboards/" + state.Id.ValueString()));
  EXPECT_EQ(state.BodyJson.ValueString(), R"({ "title": "x" })");
  EXPECT_EQ(state.ProjectId.ValueString(), "p-1");
  // Terraform accepts no unknown value after an apply, so what the failed read would have filled
  // must still end up known or null.
  EXPECT_FALSE(state.DisplayName.IsUnknown() || state.Tags.IsUnknown() || state.Origin.IsUnknown());

  // A refused create leaves nothing in state.
  fake_.ClearFaults();
  // This time the fault is on the collection's POST, so no object comes into being.
  fake_.FailNext(1, 400, "", "/v1/projects/p-1/observability/dashboards", "POST");
  // The first dashboard is still on the fake, so a new name keeps the two creates apart.
  plan.Name = types::StringValue::Known("second");
  resource::CreateResponse refused = Create(c, plan);
  ASSERT_TRUE(refused.diagnostics.HasError());
  // A null raw state is how a resource that does not exist is expressed.
  EXPECT_TRUE(refused.state.Raw().IsNull());
}

using NotificationChannelAgainstFake = common::testing::AgainstFake;

// The configuration may hold a secret: the update's key is the sealed
// fingerprint's, never the plain digest whoever sees the key could recompute
// from a guess.
TEST_F(NotificationChannelAgainstFake, TheUpdatesKeyIsSealed) {
  notificationChannelModel m;
  m.Id = types::StringValue::Known("nc-1");
  m.DisplayName = types::StringValue::Known("On call");
  m.ConfigJson = types::StringValue::Known(R"({"integration_key":"k-secret"})");
  m.Tags = types::MapValue::Null(types::StringType());
  // The unsealed inputs serve as the yardstick: sealing must leave the scope alone and replace
  // only the fingerprint.
  const common::IdempotencyInputs plain = resource_notification_channel::UpdateKey(m);
  const common::IdempotencyInputs key = resource_notification_channel::SealedUpdateKey(*client_, m);
  EXPECT_EQ(key.scope, plain.scope);
  EXPECT_EQ(key.fingerprint, client_->SealedFingerprint(plain.fingerprint));
  EXPECT_EQ(key.fingerprint.find("k-secret"), std::string::npos);
  // A repeated request must carry the same key to be recognised as the same one, so sealing may
  // not mix in anything that varies between calls.
  EXPECT_EQ(resource_notification_channel::SealedUpdateKey(*client_, m).fingerprint, key.fingerprint)
      << "the same under one token";
}

TEST_F(ObservabilityOverHTTP, ARepeatedChangeIsAppliedEachTime) {
  auto c = Make(resource_log_group::NewResource());
  resource::CreateResponse created = Create(c, PlannedLogGroup());
  ASSERT_FALSE(created.diagnostics.HasError()) << created.diagnostics[0].detail;
  resource_log_group::LogGroupModel state;
  ASSERT_FALSE(created.state.Get(state).HasError());
  const std::string path = "/v1/projects/p-1/observability/log-groups/" + state.Id.ValueString();
  // 7, then 30, then 7 again: the third carries the first one's inputs, and
  // must not get its answer replayed.
  for (long long days : {7LL, 30LL, 7LL}) {
    // A copy of the latest state with one value changed, so retention is the only difference
    // between prior and plan.
    auto planned = state;
    planned.RetentionDays = types::Int64Value::Known(days);
    resource::UpdateResponse updated = Update(c, state, planned);
    ASSERT_FALSE(updated.diagnostics.HasError()) << updated.diagnostics[0].detail;
    // The answer becomes the prior state of the next turn, so the three updates form a chain.
    ASSERT_FALSE(updated.state.Get(state).HasError());
    EXPECT_EQ(state.RetentionDays.ValueInt64(), days);
    // The record is checked as well as the answer: were the first answer replayed on the third
    // turn, state would read 7 while the platform still held 30.
    EXPECT_EQ((*fake_.Get(path))["retentionDays"], days);
  }
}

// A delete counts as done when the object is gone, whether this call removed it or it was already
// missing; other refusals are errors that carry the status.
TEST_F(ObservabilityOverHTTP, DeletesJudgeTheStatusAlone) {
  auto c = Make(resource_log_group::NewResource());
  resource::CreateResponse created = Create(c, PlannedLogGroup());
  ASSERT_FALSE(created.diagnostics.HasError());
  resource_log_group::LogGroupModel state;
  ASSERT_FALSE(created.state.Get(state).HasError());
  const std::string path = "/v1/projects/p-1/observability/log-groups/" + state.Id.ValueString();
  struct Case {
    int status;  // 0: no fault
    bool ok;
  };
  // The order matters. The 403 and 409 come while the object still exists, the case without a
  // fault really deletes it, and the 404 then stands for an object that is already gone.
  for (const Case& tc : std::vector<Case>{{403, false}, {409, false}, {0, true}, {404, true}}) {
    if (tc.status != 0) fake_.FailNext(1, tc.status, "", path, "DELETE");
    resource::DeleteResponse resp = Delete(c, state);
    EXPECT_EQ(resp.diagnostics.HasError(), !tc.ok) << tc.status;
    if (!tc.ok) {
      EXPECT_EQ(resp.diagnostics[0].summary, "Delete log group") << tc.status;
      // The status in the detail is what lets a user tell a 403 from a 409, since the summary is
      // the same for both.
      EXPECT_NE(resp.diagnostics[0].detail.find(std::to_string(tc.status)), std::string::npos) << tc.status;
    }
  }
  EXPECT_FALSE(fake_.Get(path));
}

}  // namespace
}  // namespace observability
