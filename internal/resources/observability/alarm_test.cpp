// velmora_alarm's own steps: the request bodies, the copy of the platform's
// record (its two time forms, kept values) and the idempotency inputs.
#include "internal/resources/observability/alarm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/gen/json.h"
#include "codegen/generated/resource_alarm_api.h"
#include "internal/resources/common/test_values.h"

namespace observability {
namespace {

using common::testing::Strings;
namespace types = tf::types;
using resource_alarm::AlarmModel;

// A plan as it stands before a create: configured inputs are known, "missing" is the schema's
// planned default, and whatever the platform fills in is unknown. Tests start from it and change
// only the fields they are about.
AlarmModel Planned() {
  AlarmModel m;
  m.Name = types::StringValue::Known("cpu-high");
  m.ProjectId = types::StringValue::Known("p-1");
  m.PeriodSeconds = types::Int64Value::Known(60);
  m.EvaluationPeriods = types::Int64Value::Known(3);
  m.DatapointsToAlarm = types::Int64Value::Known(2);
  m.TreatMissingData = types::StringValue::Known("missing");
  m.MetricName = types::StringValue::Known("cpu");
  m.MetricNamespace = types::StringValue::Known("compute");
  // Unknown, not null: the request must leave these out, and the sync must settle each of them to
  // a known value or null.
  for (auto* s : {&m.Id, &m.Description, &m.DisplayName, &m.Expression, &m.CompositeExpression, &m.ComparisonOperator,
                  &m.Statistic, &m.Origin, &m.ActionsEnabledUntil, &m.StateUpdatedAt}) {
    *s = types::StringValue::Unknown();
  }
  m.ActionsEnabled = types::BoolValue::Unknown();
  m.Enabled = types::BoolValue::Unknown();
  m.Threshold = types::Float64Value::Unknown();
  // An input of no computed value: null when not configured.
  m.AlarmActions = types::ListValue::Null(types::StringType());
  m.MetricDimensions = types::MapValue::Unknown(types::StringType());
  m.Tags = types::MapValue::Unknown(types::StringType());
  m.OwnedBy = resource_alarm::NewOwnedByValueUnknown();
  return m;
}

// Builds a record from the fields given in every answer plus `members`, a fragment of JSON without
// outer braces, such as "threshold":0.1. The comma is added only for a non-empty fragment, so ""
// stands for a record without optional fields.
gen::Alarm Answered(const std::string& members) {
  const std::string json = R"({"id":"al-1","projectId":"p-1","name":"cpu-high","displayName":"cpu-high",
      "enabled":true,"periodSeconds":60,"evaluationPeriods":3,"datapointsToAlarm":2,"state":"ok")" +
                           (members.empty() ? std::string() : "," + members) + "}";
  gen::Alarm a;
  auto v = gen::ParseJSON(json);
  EXPECT_TRUE(v) << json;
  // Decoding through the generated code means the cases exercise real absence of a field, not a
  // hand-set optional.
  EXPECT_TRUE(gen::DecodeJSON(*v, a, "")) << json;
  return a;
}

// Covers both bodies from the same plan: unknown values must not be sent, while the planned policy
// must be.
TEST(Alarm, CreateBodySendsTheRequiredThreeAndTheMissingDataPolicy) {
  tf::diag::Diagnostics diags;
  auto body = resource_alarm::CreateBody(Planned(), diags);
  EXPECT_EQ(body.PeriodSeconds, 60);
  EXPECT_EQ(body.EvaluationPeriods, 3);
  EXPECT_EQ(body.DatapointsToAlarm, 2);
  ASSERT_TRUE(body.TreatMissingData);
  EXPECT_EQ(body.TreatMissingData->value, "missing");
  // Each operand is an optional, so this tests whether a field is present, not its value; an
  // `enabled` of false would fail here as well.
  EXPECT_FALSE(body.Threshold || body.AlarmActions || body.Expression || body.Enabled);
  auto update = resource_alarm::UpdateBody(Planned(), diags);
  ASSERT_TRUE(update.TreatMissingData);
  // The update body's period is optional, and comparing it with 60 also proves that it is set.
  EXPECT_EQ(update.PeriodSeconds, 60);
  // No actions configured: the update clears those the alarm holds.
  EXPECT_TRUE(update.AlarmActions && update.AlarmActions->empty());
  EXPECT_FALSE(diags.HasError());
}

// Each case edits the plan, answers a record and checks the model afterwards. The answers are
// those to a write, which is why the first case expects the policy to stay although the record has
// none.
TEST(Alarm, SyncCopiesTheRecord) {
  // The steps are plain function pointers, so the lambdas in the table cannot capture anything;
  // all they need has to come through the model.
  struct Case {
    std::string name;
    void (*plan)(AlarmModel&);
    std::string members;
    void (*check)(const AlarmModel&);
  };
  const std::vector<Case> cases = {
      {"absent optional fields", [](AlarmModel&) {}, "",
       [](const AlarmModel& m) {
         // The plan held unknown, so true can only come from the rule for an absent field.
         EXPECT_EQ(m.ActionsEnabled, types::BoolValue::Known(true));
         EXPECT_TRUE(m.AlarmActions.IsNull());
         EXPECT_TRUE(m.OwnedBy.IsNull());
         EXPECT_TRUE(m.Threshold.IsNull());
         EXPECT_TRUE(m.ActionsEnabledUntil.IsNull());
         EXPECT_TRUE(m.StateUpdatedAt.IsNull());
         EXPECT_TRUE(m.Tags.IsNull());
         EXPECT_EQ(m.TreatMissingData.ValueString(), "missing");  // as sent
       }},
      {"the two time forms",
       [](AlarmModel&) {},
       R"("stateUpdatedAt":"2026-03-01T12:30:00.25+02:00","actionsEnabledUntil":"2026-03-01T14:00:00.5+02:00")",
       [](const AlarmModel& m) {
         // Two hours come off 12:30 and the quarter second is dropped.
         EXPECT_EQ(m.StateUpdatedAt.ValueString(), "2026-03-01T10:30:00Z");
         // The same offset stays in this field, and its half second is cut, not rounded up.
         EXPECT_EQ(m.ActionsEnabledUntil.ValueString(), "2026-03-01T14:00:00+02:00");
       }},
      {"actions, owner and threshold",
       [](AlarmModel& m) { m.AlarmActions = Strings({"nc-b", "nc-a"}); },
       R"("alarmActions":["nc-a","nc-b"],"actionsEnabled":false,"threshold":0.1,"treatMissingData":"breaching",
          "ownedBy":{"id":"asg-1","kind":"auto-scaling-group"})",
       [](const AlarmModel& m) {
         // The record lists nc-a first; the configured order has to survive because the members
         // are the same.
         EXPECT_EQ(m.AlarmActions, Strings({"nc-b", "nc-a"}));
         EXPECT_EQ(m.ActionsEnabled, types::BoolValue::Known(false));
         // Exact equality is right here: both sides are the double nearest to 0.1, with no
         // arithmetic in between.
         EXPECT_EQ(m.Threshold.ValueFloat64(), 0.1);
         EXPECT_EQ(m.TreatMissingData.ValueString(), "breaching");
         // Stops this check before Kind is read from an absent owner. ASSERT returns from the
         // lambda only, so the remaining cases still run.
         ASSERT_FALSE(m.OwnedBy.IsNull() || m.OwnedBy.IsUnknown());
         EXPECT_EQ(m.OwnedBy.Kind.ValueString(), "auto-scaling-group");
       }},
      {"other actions take the answer's order",
       [](AlarmModel& m) { m.AlarmActions = Strings({"nc-b", "nc-a"}); }, R"("alarmActions":["nc-a","nc-c"])",
       [](const AlarmModel& m) { EXPECT_EQ(m.AlarmActions, Strings({"nc-a", "nc-c"})); }},
      {"an empty answered list",
       [](AlarmModel& m) { m.AlarmActions = types::ListValue::Unknown(types::StringType()); }, R"("alarmActions":[])",
       [](const AlarmModel& m) { EXPECT_EQ(m.AlarmActions, Strings({})); }},
      // The update sent the removed list empty, which the platform answers.
      {"a removed list answered empty", [](AlarmModel&) {}, R"("alarmActions":[])",
       [](const AlarmModel& m) { EXPECT_TRUE(m.AlarmActions.IsNull()); }},
      {"configured empty values the platform leaves out",
       [](AlarmModel& m) {
         // One empty value of each kind: list, map and string. An answer without them must not
         // turn them into null.
         m.AlarmActions = Strings({});
         m.MetricDimensions = types::MapValue::Must(types::StringType(), {});
         m.Description = types::StringValue::Known("");
       },
       "",
       [](const AlarmModel& m) {
         EXPECT_EQ(m.AlarmActions, Strings({}));
         EXPECT_EQ(m.MetricDimensions, types::MapValue::Must(types::StringType(), {}));
         EXPECT_EQ(m.Description, types::StringValue::Known(""));
       }},
      {"a threshold of 0 the platform leaves out", [](AlarmModel& m) { m.Threshold = types::Float64Value::Known(0); },
       "", [](const AlarmModel& m) { EXPECT_EQ(m.Threshold, types::Float64Value::Known(0)); }},
  };
  for (const Case& tc : cases) {
    // A fresh model for each case, since the sync reads what the model held and one case would
    // otherwise leak into the next.
    AlarmModel m = Planned();
    tc.plan(m);
    tf::diag::Diagnostics diags;
    syncAlarmState(base::Context::Background(), m, Answered(tc.members), diags, common::AnswerTo::kWrite);
    EXPECT_FALSE(diags.HasError()) << tc.name;
    // The check lambdas do not see the case's name, so the trace adds it to their failures.
    SCOPED_TRACE(tc.name);
    tc.check(m);
  }
}

// The same record without a policy is synced over different held values. Only the pair of held
// value and kind of answer decides the result: "breaching" survives a write but not a read, while
// "missing" survives the read.
TEST(Alarm, AReadWithoutThePolicyKeepsOnlyTheDefault) {
  struct Case {
    const char* held;
    common::AnswerTo to;
    const char* want;  // nullptr: null
  };
  const std::vector<Case> cases = {
      {"breaching", common::AnswerTo::kWrite, "breaching"},
      {"breaching", common::AnswerTo::kRead, nullptr},
      {"missing", common::AnswerTo::kRead, "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.held) + (c.to == common::AnswerTo::kRead ? " read" : " write"));
    AlarmModel m = Planned();
    m.TreatMissingData = types::StringValue::Known(c.held);
    tf::diag::Diagnostics diags;
    syncAlarmState(base::Context::Background(), m, Answered(""), diags, c.to);
    // Null is checked apart, as a null `want` has no text to build an expected value from.
    if (c.want == nullptr) {
      EXPECT_TRUE(m.TreatMissingData.IsNull());
    } else {
      EXPECT_EQ(m.TreatMissingData, types::StringValue::Known(c.want));
    }
  }
}

// Pins the exact key text. A changed separator, order or extra name fails here, and such a change
// would give a repeated request a different key.
TEST(Alarm, Fingerprints) {
  struct Case {
    std::string name;
    void (*change)(AlarmModel&);
    std::string create;
  };
  const std::vector<Case> cases = {
      {"metric", [](AlarmModel&) {}, "p-1|cpu-high|cpu||metric_namespace=compute"},
      {"expression",
       [](AlarmModel& m) {
         // The metric inputs go to null so that the alarm has one condition. The third position is
         // then empty, the expression moves into the fourth, and the namespace extra disappears:
         // p-1|cpu-high||up == 0.
         m.MetricName = types::StringValue::Null();
         m.MetricNamespace = types::StringValue::Null();
         m.Expression = types::StringValue::Known("up == 0");
       },
       "p-1|cpu-high||up == 0"},
      {"composite",
       [](AlarmModel& m) {
         m.MetricName = types::StringValue::Null();
         m.MetricNamespace = types::StringValue::Null();
         m.CompositeExpression = types::StringValue::Known("ALARM(a) AND ALARM(b)");
       },
       "p-1|cpu-high|||composite_expression=ALARM(a) AND ALARM(b)"},
      {"dimensions",
       [](AlarmModel& m) {
         // A map enters the fingerprint as JSON text, after the namespace.
         m.MetricDimensions = types::MapValue::Must(types::StringType(), {{"host", types::StringValue::Known("h1")}});
       },
       R"(p-1|cpu-high|cpu||metric_namespace=compute|metric_dimensions={"host":"h1"})"},
  };
  for (const Case& tc : cases) {
    AlarmModel m = Planned();
    tc.change(m);
    auto in = resource_alarm::CreateKey(m);
    // The scope is the same for every case, because no case touches the project or the name.
    EXPECT_EQ(in.scope, "velmora_alarm/p-1/cpu-high") << tc.name;
    EXPECT_EQ(in.fingerprint, tc.create) << tc.name;
  }

  // The update key needs an id, which the plan leaves unknown, and gets a few changeable fields
  // with distinct values.
  AlarmModel m = Planned();
  m.Id = types::StringValue::Known("al-1");
  m.DisplayName = types::StringValue::Known("CPU");
  m.Threshold = types::Float64Value::Known(80.5);
  m.AlarmActions = Strings({"nc-1"});
  auto update = resource_alarm::UpdateKey(m);
  EXPECT_EQ(update.scope, "velmora_alarm/update/al-1");
  // The empty slot after CPU is the unknown description. Enabled, the comparison operator, the
  // statistic and the tags are unknown too, but as named extras they leave no trace.
  EXPECT_EQ(update.fingerprint,
            R"(CPU||alarm_actions=["nc-1"]|datapoints_to_alarm=2|evaluation_periods=3|period_seconds=60|)"
            R"(threshold=80.5|treat_missing_data=missing)");
}

}  // namespace
}  // namespace observability
