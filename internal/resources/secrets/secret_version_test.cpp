/*
 * Checks the version and rotation schedule resources without a server: the bodies they send, how
 * an answer is copied into the model, what the schema validators refuse, and the JSON check on a
 * version's value. The sync tests start from a filled model and separate what must survive the
 * copy, such as the secret value and the configured stage, from what the platform decides. The
 * refusal tests also look for the input inside the diagnostics, because a secret must not be
 * echoed there.
 */
#include "internal/resources/secrets/secret_version.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "codegen/generated/resource_secrets_rotation_schedule_api.h"
#include "codegen/generated/resource_secrets_secret_version_api.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "framework/validator/validator.h"
#include "internal/resources/secrets/secret.h"

namespace secrets {
namespace {

using resource_secrets_rotation_schedule::SecretsRotationScheduleModel;

namespace types = tf::types;
using types::StringValue;

// The value is sent in each case, while an unknown kind and a null stage are both dropped from the
// body instead of being sent empty. The last row therefore encodes to secretString alone.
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
    tf::diag::Diagnostics diags;
    auto body = gen::EncodeJSONBody(resource_secrets_secret_version::CreateBody(m, diags));
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, c.want);
  }
}

// The record has no field for the value or the project, so the sync must leave those two as the
// model held them. An unknown stage becomes "CURRENT"; a known one stays even when the record's
// labels no longer include it.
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
    // Six is the byte length of "s3cr3t", but the sync is only expected to copy the record's
    // number, not to measure the value.
    v.ValueBytes = 6;
    v.ValueKind = gen::SecretVersionValueKind("string");
    v.VersionStages = gen::List<std::string>(c.labels);
    tf::diag::Diagnostics diags;
    resource_secrets_secret_version::Sync(m, v, diags);
    ASSERT_FALSE(diags.HasError());
    EXPECT_EQ(m.VersionStage, StringValue::Known(c.want_stage));
    std::vector<std::string> labels;
    // The labels are read back into a plain vector so that their order is compared too, as with
    // "CURRENT" before "blue".
    ASSERT_FALSE(m.VersionStages.ElementsAs(labels).HasError());
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(m.SecretString, StringValue::Known("s3cr3t"));
    EXPECT_EQ(m.ProjectId, StringValue::Known("p-a"));
    EXPECT_EQ(m.ValueBytes, types::Int64Value::Known(6));
  }
}

// The same answer is copied twice, once as the reply to a write and once as a read. After a write
// the planned inputs must stay, or the stored state would differ from the plan that was applied;
// after a read the platform's values must show, so that a difference can be seen in the next plan.
TEST(RotationSchedule, PutSendsTheRequiredInputsAndKeepsThemOverARewrite) {
  SecretsRotationScheduleModel plan;
  plan.ProjectId = StringValue::Known("p-a");
  plan.SecretId = StringValue::Known("s-1");
  plan.RotationType = StringValue::Known("db_master");
  plan.RotationTarget = StringValue::Known("db-1");
  // An empty cron and a false flag are known values and must reach the body, although both are the
  // zero value of their type. The unknown window is left out.
  plan.ScheduleCron = StringValue::Known("");
  plan.RotationWindowHours = types::Int64Value::Unknown();
  plan.Enabled = types::BoolValue::Known(false);
  tf::diag::Diagnostics diags;
  auto body = gen::EncodeJSONBody(resource_secrets_rotation_schedule::PutBody(plan, diags));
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
  // Each copy gets its own model made from the plan, so the write's result cannot leak into the
  // read's.
  SecretsRotationScheduleModel put = plan;
  resource_secrets_rotation_schedule::SyncAnswer(put, answer, common::AnswerTo::kWrite, diags);
  EXPECT_EQ(put.RotationTarget, plan.RotationTarget);
  EXPECT_EQ(put.ScheduleCron, plan.ScheduleCron);
  EXPECT_EQ(put.Id, StringValue::Known("rot-1"));
  // The plan left the window unknown, so here the answer's 6 is taken even on a write.
  EXPECT_EQ(put.RotationWindowHours, types::Int64Value::Known(6));
  EXPECT_EQ(put.ProjectId, StringValue::Known("p-a"));
  SecretsRotationScheduleModel read = plan;
  resource_secrets_rotation_schedule::Sync(read, answer, diags);
  EXPECT_EQ(read.RotationTarget, StringValue::Known(answer.RotationTarget));
  EXPECT_EQ(read.ScheduleCron, StringValue::Known("0 3 * * *"));
}

}  // namespace
}  // namespace secrets

namespace secrets {
namespace {

// The values the schemas refuse before anything is sent, and the ones they
// let through to the platform.
TEST(SecretsSchemas, RefuseAtTheirAttributes) {
  using tf::tftypes::Value;
  // The validators are called directly, with no plan and no client, so a refusal here comes from
  // the schema alone.
  const base::Context ctx = base::Context::Background();
  const std::map<std::string, tf::schema::Schema> schemas = {
      {"secret", secretSchema(ctx)},
      {"version", resource_secrets_secret_version::SecretsSecretVersionResourceSchema(ctx)},
      {"rotation", resource_secrets_rotation_schedule::SecretsRotationScheduleResourceSchema(ctx)}};
  struct Case {
    std::string schema;
    std::string attribute;
    Value value;
    bool refused;
  };
  // Shows that the limit of 65536 counts bytes: 65535 x's plus this character are 65536 characters
  // but 65537 bytes, and must be refused.
  const std::string two_byte = "\xc3\xa9";  // one character, two bytes
  const std::vector<Case> cases = {
      {"version", "secret_string", Value::String(std::string(65536, 'x')), false},
      {"version", "secret_string", Value::String(std::string(65537, 'x')), true},
      {"version", "secret_string", Value::String(std::string(65535, 'x') + two_byte), true},
      {"version", "secret_string", Value::String(""), true},
      {"version", "value_kind", Value::String("binary"), true},
      {"version", "version_stage", Value::String("PREVIOUS"), true},
      {"version", "version_stage", Value::String("current"), true},
      {"rotation", "rotation_window_hours", Value::Number(tf::tftypes::Number::FromInt64(1)), false},
      {"rotation", "rotation_window_hours", Value::Number(tf::tftypes::Number::FromInt64(168)), false},
      {"rotation", "rotation_window_hours", Value::Number(tf::tftypes::Number::FromInt64(0)), true},
      {"rotation", "rotation_window_hours", Value::Number(tf::tftypes::Number::FromInt64(169)), true},
      {"rotation", "rotation_type", Value::String("db_master"), false},
      {"rotation", "rotation_type", Value::String("DB_MASTER"), true},
      {"rotation", "schedule_cron", Value::String(""), false},
      {"secret", "recovery_window_days", Value::Number(tf::tftypes::Number::FromInt64(5)), false},
      {"secret", "recovery_window_days", Value::Number(tf::tftypes::Number::FromInt64(90)), false},
      {"secret", "name", Value::String("prod/db/password"), false},
      {"secret", "name", Value::String("has space"), true},
      {"secret", "name", Value::String(std::string(257, 'a')), true},
      {"secret", "description", Value::String(std::string(1025, 'd')), true},
      {"secret", "region", Value::String(""), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.schema + "." + c.attribute);
    // A fresh response for each case keeps an earlier refusal from counting against a later value.
    tf::validator::Response resp;
    // An attribute without validators runs the loop zero times and so accepts the value; that is
    // how the windows 5 and 90 pass. A misspelt schema or attribute name makes at() throw instead
    // of passing unnoticed.
    for (const auto& v : schemas.at(c.schema).attributes.at(c.attribute).options.validators) {
      v->Validate(ctx, {.path = tf::tftypes::AttributePath().WithAttributeName(c.attribute), .config_value = c.value},
                  resp);
    }
    EXPECT_EQ(resp.diagnostics.HasError(), c.refused);
    for (const auto& d : resp.diagnostics) {
      // A refused value is never repeated in the diagnostic.
      if (c.attribute == "secret_string") {
        // The oversized values are long runs of x, so a diagnostic that quoted even a part of one
        // would contain eight in a row.
        EXPECT_EQ(d.detail.find("xxxxxxxx"), std::string::npos) << d.detail;
      }
    }
  }
}

}  // namespace
}  // namespace secrets

namespace secrets {
namespace {

// A key_value_json value must be one JSON object; the check never repeats
// the value, a secret.
TEST(SecretVersionCheck, AKeyValueJSONValueMustBeOneObject) {
  // The rows follow the check's own order: a kind that is unknown or not key_value_json ends it
  // first, then an unknown value, and only then is the text parsed. Text that parses is not
  // enough, since an array and null are valid JSON but no object.
  struct Case {
    const char* name;
    tf::types::StringValue kind;
    tf::types::StringValue value;
    bool refused;
  };
  using tf::types::StringValue;
  const Case cases[] = {
      {"an object", StringValue::Known("key_value_json"), StringValue::Known(R"({"user":"admin"})"), false},
      {"not JSON", StringValue::Known("key_value_json"), StringValue::Known("hunter2-not-json"), true},
      {"an array", StringValue::Known("key_value_json"), StringValue::Known(R"(["hunter2"])"), true},
      {"null", StringValue::Known("key_value_json"), StringValue::Known("null"), true},
      {"a plain string kind", StringValue::Known("string"), StringValue::Known("hunter2-not-json"), false},
      {"the kind unknown", StringValue::Unknown(), StringValue::Known("hunter2-not-json"), false},
      {"the value unknown", StringValue::Known("key_value_json"), StringValue::Unknown(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecretsSecretVersionModel m;
    m.ValueKind = c.kind;
    m.SecretString = c.value;
    tf::diag::Diagnostics diags;
    checkVersionValue(m, diags);
    // ASSERT, because the lines below index the first diagnostic, which exists only after a
    // refusal.
    ASSERT_EQ(diags.HasError(), c.refused);
    if (!c.refused) continue;
    EXPECT_EQ(diags[0].summary, "Invalid JSON");
    // The error must sit at value_kind even though the fault is in secret_string, since the source
    // line of the attribute may be printed with it.
    EXPECT_EQ(diags[0].path, tf::tftypes::AttributePath().WithAttributeName("value_kind"));
    // Both the unparsable text and the array carry "hunter2", so finding it in the detail would
    // mean the parser's message or the check had repeated the value.
    EXPECT_EQ(diags[0].detail.find("hunter2"), std::string::npos) << diags[0].detail;
  }
}

}  // namespace
}  // namespace secrets
