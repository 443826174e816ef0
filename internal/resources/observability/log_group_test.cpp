// velmora_log_group's own steps: the request bodies, the copy of the
// platform's record and the idempotency inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/gen/json.h"
#include "codegen/generated/resource_log_group_api.h"
#include "internal/velmoraclient/idempotency.h"

namespace observability {
namespace {

namespace types = tf::types;
using resource_log_group::LogGroupModel;

// A create's plan in which only the name, the project and emf_enabled are known. The tests turn
// single fields known from here, so whatever else they see in a body or key comes from that
// change.
LogGroupModel PlannedLogGroup() {
  LogGroupModel m;
  m.Name = types::StringValue::Known("app.logs");
  m.ProjectId = types::StringValue::Known("p-1");
  m.Id = types::StringValue::Unknown();
  m.DisplayName = types::StringValue::Unknown();
  m.Description = types::StringValue::Unknown();
  m.EmfEnabled = types::BoolValue::Known(false);
  m.RetentionDays = types::Int64Value::Unknown();
  m.Tags = types::MapValue::Unknown(types::StringType());
  m.Origin = types::StringValue::Unknown();
  return m;
}

// Takes the whole record, unlike a splice of extra members, so each case shows exactly which
// fields the platform left out.
gen::LogGroup AnsweredLogGroup(const std::string& json) {
  gen::LogGroup g;
  auto v = gen::ParseJSON(json);
  EXPECT_TRUE(v);
  EXPECT_TRUE(gen::DecodeJSON(*v, g, ""));
  return g;
}

TEST(LogGroup, BodiesSendTheKnownInputs) {
  tf::diag::Diagnostics diags;
  LogGroupModel m = PlannedLogGroup();
  auto create = resource_log_group::CreateBody(m, diags);
  EXPECT_EQ(create.Name, "app.logs");
  EXPECT_EQ(create.EmfEnabled, false);
  // Unknown values must be left out of the request altogether, so that the platform picks its own;
  // sending an empty value would be a choice made for the user.
  EXPECT_FALSE(create.RetentionDays || create.DisplayName || create.Description || create.Tags);

  // Empty but known values, the counterpart of the unknown ones above: these have to be sent.
  m.Description = types::StringValue::Known("");
  m.RetentionDays = types::Int64Value::Known(7);
  m.Tags = types::MapValue::Must(types::StringType(), {});
  auto update = resource_log_group::UpdateBody(m, diags);
  EXPECT_EQ(update.Description, "");
  EXPECT_EQ(update.RetentionDays, 7);
  // Stops the test here when tags are absent, since the next line dereferences them.
  ASSERT_TRUE(update.Tags);
  EXPECT_TRUE(update.Tags->empty());
  EXPECT_FALSE(diags.HasError());
}

TEST(LogGroup, SyncFillsAbsentFieldsAndKeepsConfiguredEmptyOnes) {
  struct Case {
    std::string name;
    void (*plan)(LogGroupModel&);
    std::string answer;
    void (*check)(const LogGroupModel&);
  };
  // Each case starts from the same plan, changes it through `plan`, copies `answer` over it and
  // inspects the result. The last answer repeats the first one's fields, so the two differ only in
  // what was planned.
  const std::vector<Case> cases = {
      {"absent optional fields", [](LogGroupModel&) {},
       R"({"id":"lg-1","projectId":"p-1","name":"app.logs","displayName":"app.logs","retentionDays":30,
           "state":"active"})",
       [](const LogGroupModel& m) {
         EXPECT_EQ(m.Id.ValueString(), "lg-1");
         // Retention was unknown in the plan, so 30 is the platform's own value taken into the
         // model.
         EXPECT_EQ(m.RetentionDays.ValueInt64(), 30);
         // The answer has no emfEnabled, yet the model holds a known false and not null, matching
         // the plan.
         EXPECT_EQ(m.EmfEnabled, types::BoolValue::Known(false));
         // Planned unknown and absent from the answer, these three end as null: no unknown may be
         // left in the state after an apply.
         EXPECT_TRUE(m.Description.IsNull());
         EXPECT_TRUE(m.Origin.IsNull());
         EXPECT_TRUE(m.Tags.IsNull());
       }},
      {"present fields", [](LogGroupModel&) {},
       R"({"id":"lg-1","projectId":"p-1","name":"app.logs","displayName":"App","retentionDays":7,"emfEnabled":true,
           "description":"d","origin":"platform.system","tags":{},"state":"active"})",
       [](const LogGroupModel& m) {
         EXPECT_EQ(m.DisplayName.ValueString(), "App");
         // The plan said false, so this shows that a value in the answer wins over the planned
         // one.
         EXPECT_EQ(m.EmfEnabled, types::BoolValue::Known(true));
         EXPECT_EQ(m.Description.ValueString(), "d");
         EXPECT_EQ(m.Origin.ValueString(), "platform.system");
         // An empty tags object in the answer is a known empty map, not null as when the member is
         // absent.
         EXPECT_EQ(m.Tags, types::MapValue::Must(types::StringType(), {}));
       }},
      {"configured empty values the platform drops",
       [](LogGroupModel& m) {
         m.Description = types::StringValue::Known("");
         m.Tags = types::MapValue::Must(types::StringType(), {});
       },
       R"({"id":"lg-1","projectId":"p-1","name":"app.logs","displayName":"app.logs","retentionDays":30,
           "state":"active"})",
       [](const LogGroupModel& m) {
         // Null, the result of the first case, would differ here from the configured empty values.
         EXPECT_EQ(m.Description, types::StringValue::Known(""));
         EXPECT_EQ(m.Tags, types::MapValue::Must(types::StringType(), {}));
       }},
  };
  for (const Case& tc : cases) {
    LogGroupModel m = PlannedLogGroup();
    tc.plan(m);
    tf::diag::Diagnostics diags;
    resource_log_group::Sync(m, AnsweredLogGroup(tc.answer), diags);
    EXPECT_FALSE(diags.HasError()) << tc.name;
    // Set before the check because the check's expectations do not mention the case themselves.
    SCOPED_TRACE(tc.name);
    tc.check(m);
  }
}

TEST(LogGroup, Fingerprints) {
  LogGroupModel m = PlannedLogGroup();
  auto create = resource_log_group::CreateKey(m);
  EXPECT_EQ(create.scope, "velmora_log_group/p-1/app.logs");
  // Project and name identify the group being created; the model's other values stay out.
  EXPECT_EQ(create.fingerprint, "p-1|app.logs");

  m.Id = types::StringValue::Known("lg-1");
  m.DisplayName = types::StringValue::Known("App");
  auto plain = resource_log_group::UpdateKey(m);
  EXPECT_EQ(plain.scope, "velmora_log_group/update/lg-1");
  // The display name comes first, then an empty slot for the unknown description, then the named
  // parts. Retention and tags are unknown and leave no trace, while emf_enabled appears even when
  // it is false.
  EXPECT_EQ(plain.fingerprint, "App||emf_enabled=false");
  m.RetentionDays = types::Int64Value::Known(7);
  m.Tags = types::MapValue::Must(types::StringType(), {{"team", types::StringValue::Known("obs")}});
  // With all the named parts known, their order is fixed: retention, emf_enabled, tags. Naming
  // them keeps a value from being mistaken for another when one is left out.
  EXPECT_EQ(resource_log_group::UpdateKey(m).fingerprint, R"(App||retention_days=7|emf_enabled=false|tags={"team":"obs"})");
  // The create's key does not move with what an update can change.
  EXPECT_EQ(resource_log_group::CreateKey(m).fingerprint, create.fingerprint);
}

}  // namespace
}  // namespace observability
