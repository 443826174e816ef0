#include "internal/resources/secrets/secret_version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/secrets/rotation_schedule.h"

namespace secrets {
namespace {

namespace types = tf::types;
using types::StringValue;

TEST(SecretVersionBody, TheValueAlwaysKindAndStageWhenKnown) {
  struct Case {
    StringValue kind;
    StringValue stage;
    std::string want;
  };
  const std::vector<Case> cases = {
      {StringValue::Known("string"), StringValue::Known("CURRENT"),
       R"({"secretString":"s3cr3t","valueKind":"string","versionStage":"CURRENT"})"},
      {StringValue::Known("key_value_json"), StringValue::Known("PENDING"),
       R"({"secretString":"s3cr3t","valueKind":"key_value_json","versionStage":"PENDING"})"},
      {StringValue::Unknown(), StringValue::Null(), R"({"secretString":"s3cr3t"})"},
  };
  for (const Case& c : cases) {
    SecretsSecretVersionModel m;
    m.SecretString = StringValue::Known("s3cr3t");
    m.ValueKind = c.kind;
    m.VersionStage = c.stage;
    auto body = gen::EncodeJSONBody(buildSecretValuePutBody(m));
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, c.want);
  }
}

TEST(SecretVersionSync, KeepsTheValueProjectAndConfiguredStage) {
  struct Case {
    StringValue stage;
    std::vector<std::string> labels;
    std::string want_stage;
  };
  // The platform moves labels (a newer CURRENT makes this one PREVIOUS); the
  // configured stage stays, the labels show in version_stages.
  const std::vector<Case> cases = {
      {StringValue::Known("CURRENT"), {"CURRENT"}, "CURRENT"},
      {StringValue::Known("CURRENT"), {"PREVIOUS"}, "CURRENT"},
      {StringValue::Known("PENDING"), {}, "PENDING"},
      {StringValue::Unknown(), {"CURRENT", "blue"}, "CURRENT"},
  };
  for (const Case& c : cases) {
    SecretsSecretVersionModel m;
    m.ProjectId = StringValue::Known("p-a");
    m.SecretString = StringValue::Known("s3cr3t");
    m.VersionStage = c.stage;
    gen::SecretVersion v;
    v.Id = "sv-1";
    v.SecretId = "s-1";
    v.ValueBytes = 6;
    v.ValueKind = gen::SecretVersionValueKind("string");
    v.VersionStages = gen::List<std::string>(c.labels);
    tf::diag::Diagnostics diags;
    syncVersionState(base::Context::Background(), m, v, diags);
    ASSERT_FALSE(diags.HasError());
    EXPECT_EQ(m.VersionStage, StringValue::Known(c.want_stage));
    std::vector<std::string> labels;
    ASSERT_FALSE(m.VersionStages.ElementsAs(labels).HasError());
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(m.SecretString, StringValue::Known("s3cr3t"));
    EXPECT_EQ(m.ProjectId, StringValue::Known("p-a"));
    EXPECT_EQ(m.ValueBytes, types::Int64Value::Known(6));
  }
}

TEST(RotationSchedule, PutSendsTheRequiredInputsAndKeepsThemOverARewrite) {
  SecretsRotationScheduleModel plan;
  plan.ProjectId = StringValue::Known("p-a");
  plan.SecretId = StringValue::Known("s-1");
  plan.RotationType = StringValue::Known("db_master");
  plan.RotationTarget = StringValue::Known("db-1");
  plan.ScheduleCron = StringValue::Known("");
  plan.RotationWindowHours = types::Int64Value::Unknown();
  plan.Enabled = types::BoolValue::Known(false);
  auto body = gen::EncodeJSONBody(buildRotationPutBody(plan));
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, R"({"enabled":false,"rotationTarget":"db-1","rotationType":"db_master","scheduleCron":""})");

  // A platform that rewrote the target and the cron: the state after the
  // put is the plan; a read shows the platform's values.
  plan.ScheduleCron = StringValue::Known("0  3 * * *");
  gen::SecretRotationSchedule answer;
  answer.Id = "rot-1";
  answer.SecretId = "s-1";
  answer.RotationType = gen::SecretRotationScheduleRotationType("db_master");
  answer.RotationTarget = "arn:velmora:db:region-1:p-a:instance/db-1";
  answer.ScheduleCron = "0 3 * * *";
  answer.RotationWindowHours = 6;
  answer.Enabled = false;
  SecretsRotationScheduleModel put = plan;
  syncRotationAfterPut(put, plan, answer);
  EXPECT_EQ(put.RotationTarget, plan.RotationTarget);
  EXPECT_EQ(put.ScheduleCron, plan.ScheduleCron);
  EXPECT_EQ(put.Id, StringValue::Known("rot-1"));
  EXPECT_EQ(put.RotationWindowHours, types::Int64Value::Known(6));
  EXPECT_EQ(put.ProjectId, StringValue::Known("p-a"));
  SecretsRotationScheduleModel read = plan;
  syncRotationState(read, answer);
  EXPECT_EQ(read.RotationTarget, StringValue::Known(answer.RotationTarget));
  EXPECT_EQ(read.ScheduleCron, StringValue::Known("0 3 * * *"));
}

}  // namespace
}  // namespace secrets
