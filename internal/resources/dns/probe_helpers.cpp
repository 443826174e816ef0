/*
 * Turns the framework's numbers and flags into optionals, testing types::Known before reading so
 * that null and unknown yield nothing, while 0 and false come through.
 */
#include "internal/resources/dns/probe_helpers.h"

namespace dns {

namespace types = tf::types;

std::optional<std::int64_t> intPtr(const types::Int64Value& value) {
  if (!types::Known(value)) return std::nullopt;
  return value.ValueInt64();
}

std::optional<bool> boolPtr(const types::BoolValue& value) {
  if (!types::Known(value)) return std::nullopt;
  return value.ValueBool();
}

std::optional<double> float64Ptr(const types::Float64Value& value) {
  if (!types::Known(value)) return std::nullopt;
  return value.ValueFloat64();
}

}  // namespace dns
