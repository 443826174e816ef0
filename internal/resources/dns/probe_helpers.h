// Optional numbers and flags of the probe resources' request bodies (the
// health check and the latency target).
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_PROBE_HELPERS_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_PROBE_HELPERS_H_

#include <cstdint>
#include <optional>

#include "framework/types/primitive.h"

namespace dns {

// A copy of a known value; none when null or unknown. A known 0 or false is
// a value and is sent.
std::optional<std::int64_t> intPtr(const tf::types::Int64Value& value);
std::optional<bool> boolPtr(const tf::types::BoolValue& value);
std::optional<double> float64Ptr(const tf::types::Float64Value& value);

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_PROBE_HELPERS_H_
