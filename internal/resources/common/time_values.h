// API times as the resources and data sources store them.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_TIME_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_TIME_VALUES_H_

#include <optional>
#include <string>

#include "api/gen/types.h"
#include "framework/types/primitive.h"

namespace common {

// An API time as state text: RFC 3339 with whole seconds (the fraction cut
// off) in the offset the API gave, "Z" for offset zero.
std::string stateTime(const gen::Time& time);
// Null when absent, else stateTime.
tf::types::StringValue nullableTime(const std::optional<gen::Time>& time);

// An API time as the API wrote it: RFC 3339 with its fraction of a second
// (none when whole, no trailing zeros) in the offset the API gave, "Z" for
// offset zero (2025-03-01T10:30:00.25+02:00 stays so).
std::string exactTime(const gen::Time& time);
// Null when absent, else exactTime.
tf::types::StringValue nullableExactTime(const std::optional<gen::Time>& time);

// An API time as the same instant in UTC: RFC 3339 with whole seconds and
// the suffix "Z" (2025-03-01T10:30:00.5+02:00 gives 2025-03-01T08:30:00Z);
// absent when absent.
std::optional<std::string> utcTime(const std::optional<gen::Time>& time);
// Null when absent, else utcTime.
tf::types::StringValue nullableUTCTime(const std::optional<gen::Time>& time);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_TIME_VALUES_H_
