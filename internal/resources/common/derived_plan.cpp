/*
 * Compares the planned inputs with the stored ones and, at the first that differs, rebuilds the
 * planned object with the derived attributes unknown. The plan is read from the response and
 * written back there, so without a difference it stays as it came.
 */
#include "internal/resources/common/derived_plan.h"

#include <map>
#include <string>

#include "framework/schema/same_value.h"

namespace common {

void openDerivedWhenInputsChange(const tf::resource::ModifyPlanRequest& req, tf::resource::ModifyPlanResponse& resp,
                                 std::initializer_list<std::string_view> inputs,
                                 std::initializer_list<std::string_view> derived) {
  const tf::tftypes::Value& prior = req.state.Raw();
  const tf::tftypes::Value& plan = resp.plan.Raw();
  // A create has no prior object and a destroy no planned one, so there is nothing to compare.
  if (prior.IsNull() || plan.IsNull() || !plan.IsKnown()) return;
  const tf::schema::Schema& schema = req.state.Schema();
  bool changed = false;
  for (std::string_view name : inputs) {
    const auto path = tf::tftypes::AttributePath().WithAttributeName(std::string(name));
    const tf::tftypes::Value planned = plan.Attribute(name);
    // A known list can still hold an unknown element; that counts as a change before any values
    // are compared.
    if (!planned.IsWhollyKnown() || !tf::schema::SameValueAtPath(schema, path, planned, prior.Attribute(name))) {
      changed = true;
      break;
    }
  }
  if (!changed) return;
  std::map<std::string, tf::tftypes::Value> attributes = plan.Attributes();
  for (std::string_view name : derived) {
    auto at = attributes.find(std::string(name));
    // The unknown keeps the attribute's own type, and a name the plan does not hold is skipped.
    if (at != attributes.end()) at->second = tf::tftypes::Value::Unknown(at->second.type());
  }
  resp.plan.SetRaw(tf::tftypes::Value::Object(plan.type(), std::move(attributes)));
}

}  // namespace common
