// velmora_alarm's plan rule: an input of the condition that no update can
// clear replaces the alarm when it is removed.
#include <string>
#include <utility>

#include "framework/planmodifier/standard.h"
#include "internal/resources/observability/alarm.h"

namespace observability {

tf::planmodifier::ModifierPtr replacedWhenRemoved(std::string description) {
  return tf::planmodifier::RequiresReplaceIf(
      [](const base::Context&, const tf::planmodifier::Request& req, bool& replace, tf::diag::Diagnostics&) {
        replace = req.config_value.IsNull() && req.plan_value.IsNull() && req.state_value.IsKnown() &&
                  !req.state_value.IsNull();
      },
      description, std::move(description));
}

}  // namespace observability
