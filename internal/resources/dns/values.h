// How the DNS resources move values between their models and the API's
// records: optional request fields from model values, and the answer's
// optional fields back into the model.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_VALUES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/gen/types.h"
#include "framework/types/primitive.h"

namespace dns {

// Null when absent; else the RFC 3339 text to the second ("Z" for UTC, else
// the signed offset the time carries).
tf::types::StringValue timeOr(const std::optional<gen::Time>& time);

// `name` with one "." appended unless it is empty or already ends in one:
// the form the platform keeps and is sent.
std::string withTrailingDot(std::string_view name);

// The answer's value of an optional input. Present: known (a float equal
// to `held` keeps `held`, and with it the configured number's text). Absent:
// `held` when it is known, since the platform leaves out what it holds as
// given or as its default, and the planned value must survive the apply;
// else null.
tf::types::StringValue keptString(const tf::types::StringValue& held, const std::optional<std::string>& got);
tf::types::Int64Value keptInt64(const tf::types::Int64Value& held, const std::optional<std::int64_t>& got);
tf::types::Float64Value keptFloat64(const tf::types::Float64Value& held, const std::optional<double>& got);

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_VALUES_H_
