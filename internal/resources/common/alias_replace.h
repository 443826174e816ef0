// Replacement for an input that has a current and a deprecated spelling:
// what counts is the value the two resolve to, so moving a value from one
// spelling to the other replaces nothing.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_ALIAS_REPLACE_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_ALIAS_REPLACE_H_

#include <string>

#include "framework/planmodifier/planmodifier.h"

namespace common {

// A modifier for either spelling of an input whose attributes are
// `current` and `alias` (both top-level strings of the schema). With a prior
// state and a known, non-null configured value of the attribute it sits on,
// it asks for replacement when that value differs from the prior effective
// value: the prior `current`, or the prior `alias` when `current` is null or
// unknown ("" when both are), and always when the configured value is
// unknown. A null configured value asks for nothing, so the other spelling
// decides. `description` is the modifier's description.
tf::planmodifier::ModifierPtr floatingIPPoolReplace(std::string current, std::string alias,
                                                    std::string description);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_ALIAS_REPLACE_H_
