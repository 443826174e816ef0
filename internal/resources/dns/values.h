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

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_VALUES_H_
