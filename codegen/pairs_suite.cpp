// The sample values the pair suite builds its objects from.
#include "codegen/pairs_suite.h"

namespace codegen_pairs {

// Sample and this function call each other: an object type gets a full set of members, each
// sampled in turn, and the walk ends at the primitive types.
AttrValues SampleMembers(const AttrTypes& types) {
  AttrValues out;
  for (const auto& [name, type] : types) out.emplace(name, Sample(type));
  return out;
}

AnyValue Sample(const AnyType& type) {
  using namespace tf::types;
  if (type.As<StringType>()) return StringValue::Known("x");
  if (type.As<Int64Type>()) return Int64Value::Known(7);
  if (type.As<BoolType>()) return BoolValue::Known(true);
  if (type.As<Float64Type>()) return Float64Value::Known(1.5);
  if (type.As<NumberType>()) return NumberValue::Known(tf::tftypes::Number::FromDouble(2));
  if (const auto* l = type.As<ListType>()) return ListValue::Must(l->ElementType(), {Sample(l->ElementType())});
  if (const auto* s = type.As<SetType>()) return SetValue::Must(s->ElementType(), {Sample(s->ElementType())});
  if (const auto* m = type.As<MapType>()) return MapValue::Must(m->ElementType(), {{"k", Sample(m->ElementType())}});
  if (const auto* o = type.As<ObjectType>()) return ObjectValue::Must(o->AttributeTypes(), SampleMembers(o->AttributeTypes()));
  // A type with no branch above fails the running test without ending it, and the caller goes on
  // with a default AnyValue.
  ADD_FAILURE() << "no sample for " << type.String();
  return {};
}

// Only a string type is given a bool; any other type is given a string, so the value's class
// differs from the type's in both cases.
AnyValue OtherClass(const AnyType& type) {
  if (type.As<tf::types::StringType>()) return tf::types::BoolValue::Known(false);
  return tf::types::StringValue::Known("wrong");
}

}  // namespace codegen_pairs
