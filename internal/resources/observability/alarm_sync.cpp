// velmora_alarm's request bodies, the copy of the platform's record and the
// idempotency inputs; the resource itself is alarm.cpp.
#include "internal/resources/observability/alarm.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/list_text.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"
#include "internal/resources/observability/values.h"
#include "internal/velmoraclient/idempotency.h"

namespace observability {

namespace types = tf::types;
using resource_alarm::AlarmModel;

namespace {

// The policy the schema plans when none is configured, and the one the
// platform applies to an alarm without one.
constexpr std::string_view kDefaultTreatMissingData = "missing";

// Null and unknown both leave the request field out, while a known empty list comes back as an
// engaged, empty list. The two must stay apart: an absent field says nothing about the actions, an
// empty one says there are none. A failed conversion also gives nullopt, with its errors in
// `diags`.
std::optional<gen::List<std::string>> stringList(const types::ListValue& v, tf::diag::Diagnostics& diags) {
  if (v.IsNull() || v.IsUnknown()) return std::nullopt;
  std::vector<std::string> items;
  tf::diag::Diagnostics conversion = v.ElementsAs(items);
  // Read before the move below, which hands the contents of `conversion` to `diags`. Appending
  // comes before the early return so that warnings and errors both reach the caller.
  const bool failed = conversion.HasError();
  diags.Append(std::move(conversion));
  if (failed) return std::nullopt;
  return gen::List<std::string>(std::move(items));
}

// Wraps the configured text in the request's own enum type, which differs between create and
// update although the model holds one string. Nothing is checked against the permitted values
// here.
template <typename Enum>
std::optional<Enum> optionalEnum(const types::StringValue& v) {
  if (!types::Known(v)) return std::nullopt;
  return Enum(v.ValueString());
}

// A known 0 yields an engaged optional holding 0, so a threshold of zero is sent rather than
// dropped.
std::optional<double> optionalDouble(const types::Float64Value& v) {
  if (!types::Known(v)) return std::nullopt;
  return v.ValueFloat64();
}

// The way back from optionalEnum: an absent answer becomes null, never unknown, because a value
// left unknown after an apply is an error in Terraform.
template <typename Value>
types::StringValue nullableEnum(const std::optional<Value>& v) {
  return v ? types::StringValue::Known(v->value) : types::StringValue::Null();
}

// The time in UTC, whole seconds, "Z".
types::StringValue utcTime(const std::optional<gen::Time>& t) {
  if (!t) return types::StringValue::Null();
  gen::Time utc = *t;
  // Only the offset used for the text changes, not the instant: 12:30:00.25+02:00 is written as
  // 10:30:00Z.
  utc.offset = 0;
  return types::StringValue::Known(common::stateTime(utc));
}

std::string thresholdText(const types::Float64Value& v) {
  return types::Known(v) ? fmt::format("{}", v.ValueFloat64()) : std::string();
}

}  // namespace

// Builds the body from the plan. Conversion errors go to `diags` and the body is still returned,
// so a caller has to look at `diags` before sending it.
gen::CreateAlarmRequest buildAlarmCreateBody(const base::Context& ctx, const AlarmModel& m,
                                             tf::diag::Diagnostics& diags) {
  gen::CreateAlarmRequest body;
  // These four are plain fields of the request and are copied without a Known check, so the model
  // must hold real values for them. The fields further down are optional and are left out while
  // null or unknown.
  body.Name = m.Name.ValueString();
  body.PeriodSeconds = m.PeriodSeconds.ValueInt64();
  body.EvaluationPeriods = m.EvaluationPeriods.ValueInt64();
  body.DatapointsToAlarm = m.DatapointsToAlarm.ValueInt64();
  body.AlarmActions = stringList(m.AlarmActions, diags);
  body.ComparisonOperator = optionalEnum<gen::CreateAlarmRequestComparisonOperator>(m.ComparisonOperator);
  body.CompositeExpression = common::OptionalString(m.CompositeExpression);
  body.Description = common::OptionalString(m.Description);
  body.DisplayName = common::OptionalString(m.DisplayName);
  // The guard keeps an unknown value from being sent as false; a configured false is still sent.
  if (types::Known(m.Enabled)) body.Enabled = m.Enabled.ValueBool();
  body.Expression = common::OptionalString(m.Expression);
  body.MetricDimensions = mapFromTF(ctx, m.MetricDimensions, diags);
  body.MetricName = common::OptionalString(m.MetricName);
  body.MetricNamespace = common::OptionalString(m.MetricNamespace);
  body.Statistic = optionalEnum<gen::CreateAlarmRequestStatistic>(m.Statistic);
  body.Tags = mapFromTF(ctx, m.Tags, diags);
  body.Threshold = optionalDouble(m.Threshold);
  body.TreatMissingData = optionalEnum<gen::CreateAlarmRequestTreatMissingData>(m.TreatMissingData);
  return body;
}

// Carries only what an update can change. The name and the condition's inputs (expression,
// composite expression, metric name, namespace and dimensions) have no place here, which is why
// replacedWhenRemoved exists for inputs that are taken away.
gen::UpdateAlarmRequest buildAlarmUpdateBody(const base::Context& ctx, const AlarmModel& m,
                                             tf::diag::Diagnostics& diags) {
  gen::UpdateAlarmRequest body;
  body.AlarmActions = stringList(m.AlarmActions, diags);
  body.ComparisonOperator = optionalEnum<gen::UpdateAlarmRequestComparisonOperator>(m.ComparisonOperator);
  // Unlike in the create body, the period and the two counts are optional here, so an unknown one
  // is omitted instead of being read as a number.
  body.DatapointsToAlarm = common::OptionalInt64(m.DatapointsToAlarm);
  body.Description = common::OptionalString(m.Description);
  body.DisplayName = common::OptionalString(m.DisplayName);
  if (types::Known(m.Enabled)) body.Enabled = m.Enabled.ValueBool();
  body.EvaluationPeriods = common::OptionalInt64(m.EvaluationPeriods);
  body.PeriodSeconds = common::OptionalInt64(m.PeriodSeconds);
  body.Statistic = optionalEnum<gen::UpdateAlarmRequestStatistic>(m.Statistic);
  body.Tags = mapFromTF(ctx, m.Tags, diags);
  body.Threshold = optionalDouble(m.Threshold);
  body.TreatMissingData = optionalEnum<gen::UpdateAlarmRequestTreatMissingData>(m.TreatMissingData);
  return body;
}

// On entry `m` must still hold the plan or the prior state: the description, the policy, the
// threshold, the maps and the actions are compared with the held value before they are
// overwritten. Clearing the model first would lose those kept values.
void syncAlarmState(const base::Context& ctx, AlarmModel& m, const gen::Alarm& a, tf::diag::Diagnostics& diags,
                    common::AnswerTo to) {
  m.Id = types::StringValue::Known(a.Id);
  // Reset first, so that an owner held from an earlier answer does not outlive a record that no
  // longer names one.
  m.OwnedBy = resource_alarm::OwnedByValue();
  if (a.OwnedBy) {
    // The attribute names and types given here have to match AttributeTypes; change both together
    // when the owner gains a field.
    m.OwnedBy = resource_alarm::NewOwnedByValueMust(
        resource_alarm::OwnedByValue::AttributeTypes(),
        {{"id", types::StringValue::Known(a.OwnedBy->Id)}, {"kind", types::StringValue::Known(a.OwnedBy->Kind.value)}});
  }
  m.ProjectId = types::StringValue::Known(a.ProjectId);
  m.Name = types::StringValue::Known(a.Name);
  m.DisplayName = types::StringValue::Known(a.DisplayName);
  m.Enabled = types::BoolValue::Known(a.Enabled);
  // The held value is passed along so that a configured "" survives an answer without a
  // description; null in its place would differ from the plan.
  m.Description = common::StringKeepingEmpty(m.Description, a.Description);
  m.ActionsEnabled = types::BoolValue::Known(a.ActionsEnabled.value_or(true));
  // Keeps the offset of the answer, unlike StateUpdatedAt at the end, which is turned into UTC.
  m.ActionsEnabledUntil = common::nullableTime(a.ActionsEnabledUntil);
  m.Origin = nullableEnum(a.Origin);
  // The platform may leave the policy out of its answer; what was sent
  // stands. A read without one finds the platform's default, and another
  // policy held is no longer what the platform holds.
  const bool kept_policy =
      types::Known(m.TreatMissingData) &&
      (to == common::AnswerTo::kWrite || m.TreatMissingData.ValueString() == kDefaultTreatMissingData);
  // An answered policy always wins. Without one, a held "breaching" stays after a write but
  // becomes null after a read, so the next plan shows the difference; a held "missing" stays in
  // both cases.
  if (a.TreatMissingData || !kept_policy) m.TreatMissingData = nullableEnum(a.TreatMissingData);
  // The condition's text inputs follow the answer alone, with no regard to what the model held.
  m.Expression = common::NullableString(a.Expression);
  m.CompositeExpression = common::NullableString(a.CompositeExpression);
  m.MetricName = common::NullableString(a.MetricName);
  m.MetricNamespace = common::NullableString(a.MetricNamespace);
  m.ComparisonOperator = nullableEnum(a.ComparisonOperator);
  m.Statistic = nullableEnum(a.Statistic);
  const bool same_threshold = a.Threshold && types::Known(m.Threshold) && m.Threshold.ValueFloat64() == *a.Threshold;
  if (!same_threshold) m.Threshold = a.Threshold ? types::Float64Value::Known(*a.Threshold) : types::Float64Value::Null();
  m.PeriodSeconds = types::Int64Value::Known(a.PeriodSeconds);
  m.EvaluationPeriods = types::Int64Value::Known(a.EvaluationPeriods);
  m.DatapointsToAlarm = types::Int64Value::Known(a.DatapointsToAlarm);
  // Both maps treat a held {} as the description treats "": it stays when the answer has no map.
  m.MetricDimensions = labelsKeepingEmpty(m.MetricDimensions, a.MetricDimensions, diags);
  m.Tags = labelsKeepingEmpty(m.Tags, a.Tags, diags);
  // Every listed channel is notified whatever the order: the configured
  // order stays while the members are the same.
  const std::vector<std::string> answered = a.AlarmActions.value_or(gen::List<std::string>{});
  // A configured [] that the answer omits stays [], since null would contradict the plan. A held
  // null or unknown list does not count as empty here.
  const bool kept_empty = !a.AlarmActions && types::Known(m.AlarmActions) && m.AlarmActions.Elements().empty();
  // The members are compared only when a list was answered. Held nc-b, nc-a against an answered
  // nc-a, nc-b changes nothing; an answered nc-a, nc-c replaces the list and brings its own order.
  if (!kept_empty && !(a.AlarmActions && common::sameMembers(ctx, m.AlarmActions, answered))) {
    if (!a.AlarmActions) {
      // A null list still carries its element type, which has to agree with the schema's.
      m.AlarmActions = types::ListValue::Null(types::StringType());
    } else {
      std::vector<types::AnyValue> items;
      for (const auto& s : answered) items.push_back(types::StringValue::Known(s));
      m.AlarmActions = types::ListValue::New(types::StringType(), std::move(items), diags);
    }
  }
  m.StateUpdatedAt = utcTime(a.StateUpdatedAt);
}

// The scope names the alarm by project and name, as no id exists before the create. The
// fingerprint starts with four fixed positions, where an unset value leaves an empty slot,
// followed by named extras that appear only when set. Reordering or adding a part changes the key
// of an otherwise identical request.
common::IdempotencyInputs alarmCreateIdempotency(const AlarmModel& m) {
  using velmoraclient::Extra;
  using velmoraclient::StringOrEmpty;
  const std::string project = StringOrEmpty(m.ProjectId);
  const std::string name = StringOrEmpty(m.Name);
  return {.scope = "velmora_alarm/" + project + "/" + name,
          .fingerprint = velmoraclient::Fingerprint(
              {project, name, StringOrEmpty(m.MetricName), StringOrEmpty(m.Expression)},
              {Extra("metric_namespace", m.MetricNamespace), Extra("composite_expression", m.CompositeExpression),
               Extra("metric_dimensions", m.MetricDimensions, common::TagsFingerprint(m.MetricDimensions))})};
}

// Here the id is known and forms the scope, and "update/" keeps it apart from create scopes. The
// fingerprint covers the fields buildAlarmUpdateBody sends, so a new field in that body belongs
// here too; otherwise two different updates would share a fingerprint.
common::IdempotencyInputs alarmUpdateIdempotency(const AlarmModel& m) {
  using velmoraclient::Extra;
  using velmoraclient::StringOrEmpty;
  return {.scope = "velmora_alarm/update/" + StringOrEmpty(m.Id),
          .fingerprint = velmoraclient::Fingerprint(
              {StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description)},
              {Extra("alarm_actions", m.AlarmActions, common::ListText(m.AlarmActions)),
               Extra("comparison_operator", m.ComparisonOperator),
               Extra("datapoints_to_alarm", m.DatapointsToAlarm), Extra("enabled", m.Enabled),
               Extra("evaluation_periods", m.EvaluationPeriods), Extra("period_seconds", m.PeriodSeconds),
               Extra("statistic", m.Statistic), Extra("tags", m.Tags, common::TagsFingerprint(m.Tags)),
               Extra("threshold", m.Threshold, thresholdText(m.Threshold)),
               Extra("treat_missing_data", m.TreatMissingData)})};
}

}  // namespace observability
