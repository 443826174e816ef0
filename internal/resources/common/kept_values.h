// Optional values the platform leaves out when they are empty: a configured
// "" or empty map comes back absent. Storing null then would break the
// apply (a planned "" must not come back null), and the two mean the same,
// so the model's empty value stays. Any other absent value is null.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_KEPT_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_KEPT_VALUES_H_

#include <optional>
#include <string>

#include "api/gen/declarations.gen.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace common {

// `got` when present; else `held` when it is a known ""; else null.
tf::types::StringValue StringKeepingEmpty(const tf::types::StringValue& held, const std::optional<std::string>& got);
// The same with an empty `got` counted as absent, for texts the platform
// answers as "" or leaves out alike: a present, non-empty `got`; else `held`
// when it is a known ""; else null.
tf::types::StringValue TextKeepingEmpty(const tf::types::StringValue& held, const std::optional<std::string>& got);

// `got` as a map of strings when present (TagsToModel); else `held` when it
// is a known empty map; else a null map of strings.
tf::types::MapValue TagsKeepingEmpty(const tf::types::MapValue& held, const std::optional<gen::Tags>& got,
                                     tf::diag::Diagnostics& diags);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_KEPT_VALUES_H_
