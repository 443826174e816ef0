#include "internal/resources/lb/target.h"

#include <string>

#include "codegen/generated/resource_lb_target_api.h"

namespace lb {

namespace types = tf::types;

void syncTargetState(targetModel& m, const gen::Target& t) {
  tf::diag::Diagnostics none;
  resource_lb_target::Sync(m, t, none);
  m.Id = types::StringValue::Known(t.TargetGroupId + "/" + t.TargetId);
  const bool asked_for_none = types::Known(m.IpAddress) && m.IpAddress.ValueString().empty();
  if (!asked_for_none) m.IpAddress = types::StringValue::Known(t.IpAddress.value_or(""));
  if (t.TargetType) {
    m.TargetType = types::StringValue::Known(std::string(t.TargetType->Value()));
  } else if (m.TargetType.IsUnknown()) {
    // The group's type applies, and the answer does not say which it is.
    m.TargetType = types::StringValue::Null();
  }
  // An answer without a weight reads as 1, but the platform also leaves a
  // weight of 0 out: a held 0 is what it holds.
  const bool held_zero = types::Known(m.Weight) && m.Weight.ValueInt64() == 0;
  if (t.Weight || !held_zero) m.Weight = types::Int64Value::Known(t.Weight.value_or(1));
}

void importTarget(const base::Context&, const tf::resource::ImportStateRequest&,
                  tf::resource::ImportStateResponse& resp, std::string_view) {
  resp.diagnostics.AddError("Import unsupported",
                            "velmora_lb_target import needs project + target group + target id; recreate via config instead");
}

}  // namespace lb
