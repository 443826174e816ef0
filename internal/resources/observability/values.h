// What the observability resources share: the description as stored. Their
// JSON text attributes are codegen's JSON texts
// (internal/resources/common/json_text.h), their imports their descriptions'.
#ifndef VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_VALUES_H_

#include <optional>
#include <string>

#include "base/context.h"
#include "framework/types/primitive.h"

namespace observability {

// The description to store for what the answer holds, given the `held`
// (planned or prior) value: the answer's text when it is not empty; else a
// held "" or null as it is (the platform keeps no empty description, and an
// empty answer is no description when none is configured); else the answer's
// "" or null.
tf::types::StringValue keptDescription(const tf::types::StringValue& held, const std::optional<std::string>& got);

}  // namespace observability

#endif  // VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_VALUES_H_
