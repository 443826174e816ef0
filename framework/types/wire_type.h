// The framework type that stands for a wire type where nothing more
// specific is known (a collection's element type in a schema, a validator's
// view of a configured value).
#ifndef VELMORA_FRAMEWORK_TYPES_WIRE_TYPE_H_
#define VELMORA_FRAMEWORK_TYPES_WIRE_TYPE_H_

#include "framework/tftypes/type.h"
#include "framework/types/attr.h"

namespace tf::types {

// Strings become StringType, bools BoolType, numbers NumberType, lists,
// sets, maps and objects the matching type of converted parts. Tuples and
// Dynamic have no framework type (an empty handle).
AnyType TypeOfTerraform(const tftypes::Type& type);

}  // namespace tf::types

#endif  // VELMORA_FRAMEWORK_TYPES_WIRE_TYPE_H_
