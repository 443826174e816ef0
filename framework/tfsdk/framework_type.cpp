/*
 * Turns a schema into the framework types used to read and write its values, then finds the type
 * at a path inside the result. SchemaType and AttributeType recurse through the two helpers until
 * they reach attributes without nested ones. TypeAtPath works on the finished type and does not
 * need the schema.
 */
#include "framework/tfsdk/framework_type.h"

#include "framework/types/collection.h"
#include "framework/types/object.h"
#include "framework/types/primitive.h"
#include "framework/types/wire_type.h"

namespace tf::tfsdk {
namespace {

types::AttrTypes AttributeTypes(const schema::Attributes& attributes) {
  types::AttrTypes out;
  for (const auto& [name, attribute] : attributes) out.emplace(name, AttributeType(attribute));
  return out;
}

types::AnyType NestedElementType(const schema::NestedObject& nested) {
  // A custom type wins outright; the nested attributes are then not converted.
  if (!nested.custom_type.empty()) return nested.custom_type;
  if (!nested.attributes) return types::ObjectType();
  return types::ObjectType(AttributeTypes(*nested.attributes));
}

}  // namespace

types::AnyType AttributeType(const schema::Attribute& attribute) {
  if (!attribute.custom_type.empty()) return attribute.custom_type;
  using K = schema::AttributeKind;
  switch (attribute.kind) {
    case K::kString:
      return types::StringType();
    case K::kBool:
      return types::BoolType();
    case K::kInt64:
      return types::Int64Type();
    case K::kFloat64:
      return types::Float64Type();
    case K::kNumber:
      return types::NumberType();
    case K::kList:
      return types::ListType(types::TypeOfTerraform(attribute.element_type));
    case K::kSet:
      return types::SetType(types::TypeOfTerraform(attribute.element_type));
    case K::kMap:
      return types::MapType(types::TypeOfTerraform(attribute.element_type));
    case K::kObject:
      // For this kind element_type is the object's whole type, so it is converted without a
      // wrapper.
      return types::TypeOfTerraform(attribute.element_type);
    case K::kDynamic:
      // An empty handle, the same result TypeAtPath gives for a step that does not fit.
      return types::AnyType();
    case K::kSingleNested:
      return NestedElementType(attribute.nested);
    case K::kListNested:
      return types::ListType(NestedElementType(attribute.nested));
    case K::kSetNested:
      return types::SetType(NestedElementType(attribute.nested));
    case K::kMapNested:
      return types::MapType(NestedElementType(attribute.nested));
  }
  return types::AnyType();
}

types::AnyType SchemaType(const schema::Schema& schema) {
  return types::ObjectType(AttributeTypes(schema.attributes));
}

types::AnyType TypeAtPath(const types::AnyType& root, const tftypes::AttributePath& path) {
  types::AnyType type = root;
  // For disks, 1, size_gb the type goes from the root object to the list, its element object and
  // then the attribute's type. An empty path returns root itself.
  for (const auto& step : path.Steps()) {
    auto next = type.StepType(step);
    if (!next) return types::AnyType();
    type = std::move(*next);
  }
  return type;
}

}  // namespace tf::tfsdk
