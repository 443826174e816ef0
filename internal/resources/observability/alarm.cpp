#include "internal/resources/observability/alarm.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "codegen/generated/resource_alarm_api.h"
#include "framework/planmodifier/standard.h"
#include "framework/types/attr.h"
#include "internal/resources/common/keep_prior_plan.h"
#include "internal/resources/common/refused_beside.h"

namespace observability {

namespace types = tf::types;
using resource_alarm::AlarmModel;

namespace {

// The policy the schema plans when none is configured, and the one the
// platform applies to an alarm without one.
constexpr std::string_view kDefaultTreatMissingData = "missing";

template <typename Value>
types::StringValue nullableEnum(const std::optional<Value>& v) {
  return v ? types::StringValue::Known(v->value) : types::StringValue::Null();
}

}  // namespace

void syncAlarmState(const base::Context&, AlarmModel& m, const gen::Alarm& a, tf::diag::Diagnostics& diags,
                    common::AnswerTo to) {
  resource_alarm::Sync(m, a, diags);
  m.ActionsEnabled = types::BoolValue::Known(a.ActionsEnabled.value_or(true));
  // The platform may leave the policy out of its answer; what was sent
  // stands. A read without one finds the platform's default, and another
  // policy held is no longer what the platform holds.
  const bool kept_policy =
      types::Known(m.TreatMissingData) &&
      (to == common::AnswerTo::kWrite || m.TreatMissingData.ValueString() == kDefaultTreatMissingData);
  if (a.TreatMissingData || !kept_policy) m.TreatMissingData = nullableEnum(a.TreatMissingData);
  // The platform leaves a threshold of 0 out: a held 0 is what it holds.
  const bool same_threshold =
      types::Known(m.Threshold) && m.Threshold.ValueFloat64() == (a.Threshold ? *a.Threshold : 0.0);
  if (!same_threshold) m.Threshold = a.Threshold ? types::Float64Value::Known(*a.Threshold) : types::Float64Value::Null();
}

void syncAlarmRead(const base::Context& ctx, AlarmModel& m, const gen::Alarm& a, tf::diag::Diagnostics& diags) {
  syncAlarmState(ctx, m, a, diags, common::AnswerTo::kRead);
}

void syncAlarmWritten(const base::Context& ctx, AlarmModel& m, const gen::Alarm& a, tf::diag::Diagnostics& diags) {
  syncAlarmState(ctx, m, a, diags, common::AnswerTo::kWrite);
}

void alarmPlanRules(const base::Context&, const tf::resource::ModifyPlanRequest& req,
                    tf::resource::ModifyPlanResponse& resp) {
  common::configuredOrderWhenUpdated(req, resp, {"alarm_actions"});
  // The actions are computed only so that the platform's order of the same
  // members plans nothing: a list the configuration leaves out is no list,
  // and its update sends it empty.
  const tf::tftypes::Value& config = req.config.Raw();
  const tf::tftypes::Value& plan = resp.plan.Raw();
  if (config.IsNull() || plan.IsNull() || !config.Attribute("alarm_actions").IsNull()) return;
  std::map<std::string, tf::tftypes::Value> attributes = plan.Attributes();
  tf::tftypes::Value& actions = attributes["alarm_actions"];
  if (actions.IsNull()) return;
  actions = tf::tftypes::Value::Null(actions.type());
  resp.plan.SetRaw(tf::tftypes::Value::Object(plan.type(), std::move(attributes)));
}

std::string alarmKeyThreshold(const resource_alarm::AlarmModel& m) {
  return types::Known(m.Threshold) ? fmt::format("{}", m.Threshold.ValueFloat64()) : std::string();
}

tf::planmodifier::ModifierPtr replacedWhenRemoved(std::string description) {
  return tf::planmodifier::RequiresReplaceIf(
      [](const base::Context&, const tf::planmodifier::Request& req, bool& replace, tf::diag::Diagnostics&) {
        replace = req.config_value.IsNull() && req.plan_value.IsNull() && req.state_value.IsKnown() &&
                  !req.state_value.IsNull();
      },
      description, std::move(description));
}

void validateAlarm(const resource_alarm::AlarmModel& config, tf::diag::Diagnostics& diags) {
  common::RefuseBeside(
      config.CompositeExpression,
      {{"expression", !config.Expression.IsNull()},
       {"metric_namespace", !config.MetricNamespace.IsNull()},
       {"metric_name", !config.MetricName.IsNull()},
       {"metric_dimensions", !config.MetricDimensions.IsNull()}},
      "Conflicting alarm conditions",
      [](std::string_view attribute, const std::string& value) {
        return fmt::format("`{}` belongs to a metric or PromQL condition, and `composite_expression` ({}) is a "
                           "condition of its own: an alarm has one. Keep either the composite expression or the "
                           "metric and expression inputs.",
                           attribute, value);
      },
      diags);
}

}  // namespace observability
