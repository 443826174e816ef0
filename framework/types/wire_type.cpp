/*
 * Converts a wire type to its framework type by recursion: scalars map directly, while collections
 * and objects first convert their element or attribute types and then wrap the results.
 */
#include "framework/types/wire_type.h"

#include "framework/types/collection.h"
#include "framework/types/object.h"
#include "framework/types/primitive.h"

namespace tf::types {

AnyType TypeOfTerraform(const tftypes::Type& type) {
  using Kind = tftypes::Type::Kind;
  switch (type.kind()) {
    case Kind::String:
      return StringType();
    case Kind::Bool:
      return BoolType();
    case Kind::Number:
      return NumberType();
    case Kind::List:
      return ListType(TypeOfTerraform(type.ElementType()));
    case Kind::Set:
      return SetType(TypeOfTerraform(type.ElementType()));
    case Kind::Map:
      return MapType(TypeOfTerraform(type.ElementType()));
    case Kind::Object: {
      AttrTypes attrs;
      for (const auto& [name, t] : type.AttributeTypes()) attrs.emplace(name, TypeOfTerraform(t));
      return ObjectType(std::move(attrs));
    }
    // Only this level yields the empty handle. A list of tuples returns a ListType built around
    // one, so callers cannot take a non-empty result as fully converted.
    case Kind::Tuple:
    case Kind::Dynamic:
      break;
  }
  return AnyType();
}

}  // namespace tf::types
