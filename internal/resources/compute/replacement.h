// Attributes that the platform cannot change on an existing object, for
// resources whose API has no update call: a configured change of one of them
// replaces the object instead of being planned as an update nothing sends.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_REPLACEMENT_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_REPLACEMENT_H_

#include <initializer_list>
#include <string_view>

#include "framework/schema/schema.h"

namespace compute {

// Gives each named attribute of `schema` the use-state-for-unknown modifier
// followed by requires-replace (after the modifiers it has). The first keeps
// an unconfigured computed value at its prior value, so that only a
// configured change asks for replacement.
void ReplaceOnChange(tf::schema::Schema& schema, std::initializer_list<std::string_view> names);

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_REPLACEMENT_H_
