// Platform times as state text, as the data sources show them.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_STATE_TIME_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_STATE_TIME_H_

#include <optional>
#include <string>

#include "api/gen/types.h"
#include "framework/types/primitive.h"

namespace common {

// RFC 3339 with whole seconds (the fraction cut off) in the offset the API
// gave, "Z" for offset zero.
std::string stateTime(const gen::Time& time);
// Null when absent, else stateTime.
tf::types::StringValue nullableTime(const std::optional<gen::Time>& time);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_STATE_TIME_H_
