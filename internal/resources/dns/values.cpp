#include "internal/resources/dns/values.h"

#include "internal/resources/common/time_values.h"

namespace dns {

namespace types = tf::types;

types::StringValue timeOr(const std::optional<gen::Time>& time) { return common::nullableTime(time); }

std::string withTrailingDot(std::string_view name) {
  std::string out(name);
  if (!out.empty() && !out.ends_with('.')) out.push_back('.');
  return out;
}

types::StringValue keptString(const types::StringValue& held, const std::optional<std::string>& got) {
  if (got) return types::StringValue::Known(*got);
  return types::Known(held) ? held : types::StringValue::Null();
}

types::Int64Value keptInt64(const types::Int64Value& held, const std::optional<std::int64_t>& got) {
  if (got) return types::Int64Value::Known(*got);
  return types::Known(held) ? held : types::Int64Value::Null();
}

types::Float64Value keptFloat64(const types::Float64Value& held, const std::optional<double>& got) {
  if (got) {
    if (types::Known(held) && held.ValueFloat64() == *got) return held;
    return types::Float64Value::Known(*got);
  }
  return types::Known(held) ? held : types::Float64Value::Null();
}

}  // namespace dns
