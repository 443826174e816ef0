// Framework object types and values, and the interfaces a custom object
// type and value implement.
//
// An ObjectValue holds its attribute types and, when known, one framework
// value per attribute. A custom object type (a generated nested-object
// pair's `FooType`) derives from ObjectType: it keeps the attribute types,
// the wire type and the path steps of ObjectType and overrides Equal,
// String, ValueFromTerraform, ValueType and ValueFromObject. Its value
// class (`FooValue`) implements ObjectValuable. Equality never crosses
// classes: a custom type never equals a plain ObjectType with the same
// attribute types, nor a custom value a plain ObjectValue.
#ifndef VELMORA_FRAMEWORK_TYPES_OBJECT_H_
#define VELMORA_FRAMEWORK_TYPES_OBJECT_H_

#include <optional>
#include <string>

#include "framework/diag/diagnostics.h"
#include "framework/types/attr.h"

namespace tf::types {

class ObjectValue;

// A value that can be viewed as a plain ObjectValue.
class ObjectValuable : public AttrValue {
 public:
  // The value as a plain object of its attribute types, in the same state.
  virtual ObjectValue ToObjectValue(diag::Diagnostics& diags) const = 0;
};

class ObjectType : public AttrType {
 public:
  ObjectType() = default;
  explicit ObjectType(AttrTypes attribute_types) : attribute_types_(std::move(attribute_types)) {}

  const AttrTypes& AttributeTypes() const { return attribute_types_; }

  // An object of the attribute types' wire types.
  tftypes::Type TerraformType() const override;
  // An ObjectValue whose attributes convert with the attribute types.
  base::Result<AnyValue> ValueFromTerraform(const tftypes::Value& v) const override;
  AnyValue ValueType() const override;
  // True for another plain ObjectType with equal attribute types.
  bool Equal(const AttrType& other) const override;
  // `types.ObjectType["id":basetypes.StringType, "n":basetypes.Int64Type]`.
  std::string String() const override;
  std::optional<AnyType> StepType(const tftypes::PathStep& step) const override;

  // This type's value made from a plain object (for a plain ObjectType, the
  // object itself). nullopt, with error diagnostics, when it does not fit.
  virtual std::optional<AnyValue> ValueFromObject(const ObjectValue& object,
                                                  diag::Diagnostics& diags) const;

 protected:
  // Same attribute names, each with an equal type.
  bool SameAttributeTypes(const ObjectType& other) const;

 private:
  AttrTypes attribute_types_;
};

class ObjectValue final : public ObjectValuable {
 public:
  // A null object without attribute types.
  ObjectValue() = default;
  static ObjectValue Null(AttrTypes types) { return ObjectValue(ValueState::kNull, std::move(types), {}); }
  static ObjectValue Unknown(AttrTypes types) {
    return ObjectValue(ValueState::kUnknown, std::move(types), {});
  }
  // A known object. Every attribute type needs a value of exactly that type
  // and every value a type; otherwise error diagnostics ("Missing Object
  // Attribute Value", "Invalid Object Attribute Type", "Extra Object
  // Attribute Value") and an unknown object.
  static ObjectValue New(AttrTypes types, AttrValues attributes, diag::Diagnostics& diags);
  static ObjectValue Must(AttrTypes types, AttrValues attributes);

  const AttrTypes& AttributeTypes() const { return attribute_types_; }
  // Empty unless known.
  const AttrValues& Attributes() const { return attributes_; }
  ValueState State() const { return state_; }

  AnyType Type() const override { return ObjectType(attribute_types_); }
  base::Result<tftypes::Value> ToTerraformValue() const override;
  bool Equal(const AttrValue& other) const override;
  bool IsNull() const override { return state_ == ValueState::kNull; }
  bool IsUnknown() const override { return state_ == ValueState::kUnknown; }
  // `{"id":"x","n":1}`.
  std::string String() const override;
  std::string TypeName() const override { return "basetypes.ObjectValue"; }
  ObjectValue ToObjectValue(diag::Diagnostics&) const override { return *this; }
  bool operator==(const ObjectValue& other) const { return Equal(other); }

 private:
  ObjectValue(ValueState state, AttrTypes types, AttrValues attributes)
      : state_(state), attribute_types_(std::move(types)), attributes_(std::move(attributes)) {}
  ValueState state_ = ValueState::kNull;
  AttrTypes attribute_types_;
  AttrValues attributes_;
};

// The object wire type of a set of attribute types.
tftypes::Type ObjectTerraformType(const AttrTypes& types);

// Checks `attributes` against `types` as an object constructor does, naming
// the value class `value_name` ("Object", "OwnedByValue") in the texts:
// "Missing <name> Attribute Value", "Invalid <name> Attribute Type", "Extra
// <name> Attribute Value". Adds errors to `diags`; true when it added none.
bool CheckAttributeValues(std::string_view value_name, const AttrTypes& types,
                          const AttrValues& attributes, diag::Diagnostics& diags);

// One member of a custom object value, read from an attribute map: false
// with "Attribute Missing" ("<name> is missing from object") when absent;
// true otherwise, with "Attribute Wrong Type" ("<name> expected to be
// basetypes.StringValue, was: <class found>") added and `out` left null
// when the value is not a V.
template <typename V>
bool TakeAttribute(const AttrValues& attributes, const std::string& name, V& out,
                   diag::Diagnostics& diags) {
  auto it = attributes.find(name);
  if (it == attributes.end()) {
    diags.AddError("Attribute Missing", name + " is missing from object");
    return false;
  }
  if (const V* v = it->second.template As<V>()) {
    out = *v;
  } else {
    diags.AddError("Attribute Wrong Type", name + " expected to be " + V().TypeName() +
                                               ", was: " + it->second.TypeName());
  }
  return true;
}

}  // namespace tf::types

#endif  // VELMORA_FRAMEWORK_TYPES_OBJECT_H_
