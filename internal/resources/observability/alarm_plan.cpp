// velmora_alarm's plan rule: an input of the condition that no update can
// clear replaces the alarm when it is removed; and its key's threshold text.
#include <string>
#include <utility>

#include <fmt/format.h>

#include "framework/planmodifier/standard.h"
#include "framework/types/attr.h"
#include "internal/resources/common/refused_beside.h"
#include "internal/resources/observability/alarm.h"

namespace observability {

// Text for the update's idempotency key. A held 0 still gives text, so a threshold of zero and no
// threshold stay apart in the key; 80.5 gives "80.5".
std::string alarmKeyThreshold(const resource_alarm::AlarmModel& m) {
  return tf::types::Known(m.Threshold) ? fmt::format("{}", m.Threshold.ValueFloat64()) : std::string();
}

// True only for a removal: with "cpu" in the state and null in both configuration and plan, the
// alarm is replaced. A value the plan still carries, or a state that holds none, replaces nothing.
tf::planmodifier::ModifierPtr replacedWhenRemoved(std::string description) {
  return tf::planmodifier::RequiresReplaceIf(
      [](const base::Context&, const tf::planmodifier::Request& req, bool& replace, tf::diag::Diagnostics&) {
        replace = req.config_value.IsNull() && req.plan_value.IsNull() && req.state_value.IsKnown() &&
                  !req.state_value.IsNull();
      },
      description, std::move(description));
}

// The flags test for null only, so an input whose value is still unknown counts as set beside the
// composite expression.
void validateAlarm(const resource_alarm::AlarmModel& config, tf::diag::Diagnostics& diags) {
  common::RefuseBeside(
      config.CompositeExpression,
      {{"expression", !config.Expression.IsNull()},
       {"metric_namespace", !config.MetricNamespace.IsNull()},
       {"metric_name", !config.MetricName.IsNull()},
       {"metric_dimensions", !config.MetricDimensions.IsNull()}},
      "Conflicting alarm conditions",
      [](std::string_view attribute, const std::string& value) {
        // The first placeholder takes the refused input's name, the second the composite
        // expression's text.
        return fmt::format("`{}` belongs to a metric or PromQL condition, and `composite_expression` ({}) is a "
                           "condition of its own: an alarm has one. Keep either the composite expression or the "
                           "metric and expression inputs.",
                           attribute, value);
      },
      diags);
}

}  // namespace observability
