/*
 * Checks of the blue/green steps that need no platform: models and answers are built by hand and
 * passed to the sync, the schema rule and the create's body and key. The sync cases fix how a
 * configured engine version and the switchover flag survive an answer that differs from them or
 * lacks them. The schema case fixes the order of the version rules, and the create case the exact
 * text of the fingerprint.
 */
#include "internal/resources/db/blue_green.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codegen/generated/resource_db_blue_green_deployment_api.h"

namespace db {
namespace {

namespace types = tf::types;
using resource_db_blue_green_deployment::TargetValue;

// A target as planned with at most an engine version configured: the other members are unknown,
// not null, as optional values are before the platform has answered.
TargetValue Target(types::StringValue engine) {
  return resource_db_blue_green_deployment::NewTargetValueMust(
      TargetValue::AttributeTypes(), {{"allocated_storage", types::Int64Value::Unknown()},
                                      {"engine_version", std::move(engine)},
                                      {"instance_class", types::StringValue::Unknown()},
                                      {"parameter_group_name", types::StringValue::Unknown()},
                                      {"storage_class", types::StringValue::Unknown()}});
}

TEST(BlueGreenSync, TargetEngineVersionKeepsAConfiguredVersionOfTheSameMajor) {
  const base::Context ctx = base::Context::Background();
  struct Case {
    std::optional<std::string> configured;  // nullopt: unknown
    std::optional<std::string> platform;
    std::optional<std::string> want;  // nullopt: null
  };
  // A configured version survives only while the platform runs the same major: 16.2 stays against
  // 16.4, but 16 gives way to 17.2. An unknown takes the platform's version, and an answer with no
  // version or an empty one gives null.
  const std::vector<Case> cases = {
      {"16", "16.4", "16"}, {"16.2", "16.4", "16.2"}, {"16", "17.2", "17.2"},
      {std::nullopt, "16.4", "16.4"}, {"16", std::nullopt, std::nullopt}, {"16", "", std::nullopt},
  };
  for (const Case& c : cases) {
    blueGreenModel m;
    m.Target = Target(c.configured ? types::StringValue::Known(*c.configured) : types::StringValue::Unknown());
    m.Switchover = types::BoolValue::Null();
    m.SwitchoverTimeoutSeconds = types::Int64Value::Unknown();
    gen::DBBlueGreenDeployment d;
    d.Status = std::string("available");
    d.Target.EngineVersion = c.platform;
    // An empty string in the answer for a member that was left open has to end as null, as checked
    // below.
    d.Target.InstanceClass = "";
    tf::diag::Diagnostics diags;
    syncBlueGreen(m, d, diags);
    ASSERT_FALSE(diags.HasError());
    if (c.want) {
      EXPECT_EQ(m.Target.EngineVersion.ValueString(), *c.want) << c.configured.value_or("?");
    } else {
      EXPECT_TRUE(m.Target.EngineVersion.IsNull()) << c.configured.value_or("?");
    }
    EXPECT_TRUE(m.Target.InstanceClass.IsNull());
    // The answer carries no storage at all, and the unknown still has to be resolved to null.
    EXPECT_TRUE(m.Target.AllocatedStorage.IsNull());
    // After an import switchover is null: it reads as false.
    EXPECT_FALSE(m.Switchover.ValueBool());
    // Together with the check above: the sync turns null into a known false instead of leaving it
    // null.
    EXPECT_FALSE(m.Switchover.IsNull());
    // The answer does not supply this timeout, so the unknown from the plan ends as null.
    EXPECT_TRUE(m.SwitchoverTimeoutSeconds.IsNull());
    EXPECT_TRUE(m.GreenEndpoint.IsNull());
  }
}

// A bare major of the running version plans the running version before the
// target's other rules run, so that neither UseStateForUnknown nor
// RequiresReplace sees a change.
TEST(BlueGreenSchema, ABareMajorOfTheRunningTargetVersionPlansItFirst) {
  const tf::schema::Schema s = blueGreenSchema(base::Context::Background());
  const auto& rules = s.attributes.at("target").nested.attributes->at("engine_version").options.plan_modifiers;
  // One rule added in front of the two the description brings; the index checks below depend on
  // this count.
  ASSERT_EQ(rules.size(), 3U);
  // The added rule only adjusts the planned value, while the last one can force a replacement and
  // so must run after it.
  EXPECT_FALSE(rules[0]->MayRequireReplace());
  EXPECT_TRUE(rules[2]->MayRequireReplace());
  const auto running = tf::tftypes::Value::String("16.4");
  // The state holds 16.4 and the configuration says 16, so before the rule runs the plan differs
  // from the state.
  tf::planmodifier::Request req{.config_value = tf::tftypes::Value::String("16"), .state_value = running,
                                .plan_value = tf::tftypes::Value::String("16")};
  tf::planmodifier::Response resp{.plan_value = req.plan_value};
  rules[0]->PlanModify(base::Context::Background(), req, resp);
  EXPECT_TRUE(resp.plan_value == running);
}

TEST(BlueGreenSync, SwitchoverIsTrueOnceCompletedAndOtherwiseKept) {
  const base::Context ctx = base::Context::Background();
  struct Case {
    const char* status;
    types::BoolValue model;
    bool want;
  };
  // Completed overrides a false. A true that is still waiting for its switchover stays true at
  // "available", an unknown settles to false, and a failed switchover does not turn the flag on.
  const std::vector<Case> cases = {
      {"switchover-completed", types::BoolValue::Known(false), true},
      {"available", types::BoolValue::Known(true), true},
      {"available", types::BoolValue::Unknown(), false},
      {"switchover-failed", types::BoolValue::Known(false), false},
  };
  for (const Case& c : cases) {
    blueGreenModel m;
    m.Target = Target(types::StringValue::Known("17"));
    m.Switchover = c.model;
    gen::DBBlueGreenDeployment d;
    d.Status = std::string(c.status);
    // Only the address is given, to show that an endpoint that is present but incomplete yields 0
    // and "" for the rest, not a null object.
    d.GreenEndpoint = gen::DBEndpoint{.Address = "db-g.db.region-1.test"};
    tf::diag::Diagnostics diags;
    syncBlueGreen(m, d, diags);
    EXPECT_EQ(m.Switchover.ValueBool(), c.want) << c.status;
    ASSERT_FALSE(m.GreenEndpoint.IsNull());
    EXPECT_EQ(m.GreenEndpoint.Port.ValueInt64(), 0);
    EXPECT_EQ(m.GreenEndpoint.Ip.ValueString(), "");
  }
}

// Covers the request body and the idempotency key built from the same model, where unconfigured
// members are left out of the body but keep their place in the key.
TEST(BlueGreenCreate, SendsTheDefaultsAndOnlyConfiguredTargetMembers) {
  blueGreenModel m;
  m.ProjectId = types::StringValue::Known("p-1");
  m.DbInstanceId = types::StringValue::Known("db-1");
  m.ApplyImmediately = types::BoolValue::Known(false);
  m.BlueRetentionDays = types::Int64Value::Known(7);
  m.SwitchoverLagThresholdBytes = types::Int64Value::Known(16777216);
  // Unknown tags must be absent from the body rather than sent as an empty map.
  m.Tags = types::MapValue::Unknown(types::StringType());
  m.Target = Target(types::StringValue::Known("17"));
  tf::diag::Diagnostics diags;
  gen::DBBlueGreenDeploymentCreateRequest body = resource_db_blue_green_deployment::CreateBody(m, diags);
  EXPECT_EQ(body.ApplyImmediately, std::optional<bool>(false));
  EXPECT_EQ(body.BlueRetentionDays, std::optional<std::int64_t>(7));
  EXPECT_EQ(body.SwitchoverLagThresholdBytes, std::optional<std::int64_t>(16777216));
  EXPECT_FALSE(body.Tags.has_value());
  EXPECT_EQ(body.Target.EngineVersion, std::optional<std::string>("17"));
  EXPECT_FALSE(body.Target.InstanceClass.has_value());
  EXPECT_FALSE(body.Target.AllocatedStorage.has_value());
  common::IdempotencyInputs in = resource_db_blue_green_deployment::CreateKey(m);
  EXPECT_EQ(in.scope, "velmora_db_blue_green_deployment/p-1/db-1");
  // In order: the instance, apply immediately, retention days and lag threshold, then the target's
  // storage (0, as it is unset), version 17 and three empty members, which leave the trailing
  // bars.
  EXPECT_EQ(in.fingerprint, "db-1|false|7|16777216|0|17|||");
}

}  // namespace
}  // namespace db
