/*
 * Converts objects between framework values and wire values, and checks that a set of attribute
 * values matches a set of attribute types. Wire input passes a type comparison, then each
 * attribute is converted by its own type, and ObjectValue::New checks the result before it becomes
 * known. The opposite direction asks each attribute for its wire value and wraps them in the
 * object type from ObjectTerraformType. That function serves both directions, so a value converts
 * back under the type it was written with. Custom object types share the wire type, the attribute
 * comparison and CheckAttributeValues.
 */
#include "framework/types/object.h"

#include <typeinfo>

#include <fmt/format.h>

#include "base/text.h"
#include "framework/types/collection.h"

namespace tf::types {

// Each attribute type supplies its own wire type, so nested objects are handled by recursion.
// Different framework types can give the same wire type: Int64Type and Float64Type both become
// Number.
tftypes::Type ObjectTerraformType(const AttrTypes& types) {
  std::map<std::string, tftypes::Type> wire;
  for (const auto& [name, type] : types) wire.emplace(name, type.TerraformType());
  return tftypes::Type::Object(std::move(wire));
}

// Goes over the types first and the values second, and reports each mismatch instead of stopping
// at one. A misspelled name therefore gives two errors: with "tokens" in place of "http_tokens",
// one Missing for the expected name and one Extra for the given name.
bool CheckAttributeValues(std::string_view value_name, const AttrTypes& types,
                          const AttrValues& attributes, diag::Diagnostics& diags) {
  bool ok = true;
  for (const auto& [name, type] : types) {
    auto it = attributes.find(name);
    if (it == attributes.end()) {
      ok = false;
      diags.AddError(
          fmt::format("Missing {} Attribute Value", value_name),
          fmt::format("While creating a {0} value, a missing attribute value was detected. A {0} "
                      "must contain values for all attributes, even if null or unknown. This is "
                      "always an issue with the provider and should be reported to the provider "
                      "developers.\n\n{0} Attribute Name ({1}) Expected Type: {2}",
                      value_name, name, type.String()));
      // There is no value to compare, and the iterator is at the end and must not be read.
      continue;
    }
    AnyType given = it->second.Type();
    // The expected type's Equal decides, so a custom object type accepts only values whose Type()
    // is that same custom class.
    if (!type.Equal(given)) {
      ok = false;
      diags.AddError(
          fmt::format("Invalid {} Attribute Type", value_name),
          fmt::format("While creating a {0} value, an invalid attribute value was detected. A {0} "
                      "must use a matching attribute type for the value. This is always an issue "
                      "with the provider and should be reported to the provider developers.\n\n"
                      "{0} Attribute Name ({1}) Expected Type: {2}\n"
                      "{0} Attribute Name ({1}) Given Type: {3}",
                      value_name, name, type.String(), given.String()));
    }
  }
  for (const auto& [name, value] : attributes) {
    if (types.contains(name)) continue;
    ok = false;
    diags.AddError(
        fmt::format("Extra {} Attribute Value", value_name),
        fmt::format("While creating a {0} value, an extra attribute value was detected. A {0} "
                    "must not contain values beyond the expected attribute types. This is always "
                    "an issue with the provider and should be reported to the provider "
                    "developers.\n\nExtra {0} Attribute Name: {1}",
                    value_name, name));
  }
  return ok;
}

// ---- type

tftypes::Type ObjectType::TerraformType() const { return ObjectTerraformType(attribute_types_); }

base::Result<AnyValue> ObjectType::ValueFromTerraform(const tftypes::Value& v) const {
  // Tested before the type comparison, which an untyped value would fail.
  if (HasNoType(v)) return AnyValue(ObjectValue::Null(attribute_types_));
  tftypes::Type want = TerraformType();
  // Applies to null and unknown values too, so a null of another object type is an error.
  if (!(v.type() == want)) return std::unexpected(WrongTerraformType(want, v.type()));
  if (v.IsUnknown()) return AnyValue(ObjectValue::Unknown(attribute_types_));
  if (v.IsNull()) return AnyValue(ObjectValue::Null(attribute_types_));
  AttrValues attributes;
  for (const auto& [name, wire] : v.Attributes()) {
    // at() throws for an unknown name; the type comparison above is what ties the incoming names
    // to this type.
    auto converted = attribute_types_.at(name).ValueFromTerraform(wire);
    if (!converted) return std::unexpected(converted.error());
    attributes.emplace(name, std::move(*converted));
  }
  diag::Diagnostics diags;
  ObjectValue object = ObjectValue::New(attribute_types_, std::move(attributes), diags);
  // New returns an unknown object when the check fails, so without this test a mismatch would pass
  // as a valid unknown value. Only the first error's detail is passed on.
  if (diags.HasError()) return base::Fail(diags[0].detail);
  return AnyValue(std::move(object));
}

AnyValue ObjectType::ValueType() const { return ObjectValue::Null(attribute_types_); }

bool ObjectType::SameAttributeTypes(const ObjectType& other) const {
  // With equal sizes, finding each name of one side in the other proves that the name sets are the
  // same. Without this line {"id"} would match {"id", "n"}.
  if (attribute_types_.size() != other.attribute_types_.size()) return false;
  for (const auto& [name, type] : attribute_types_) {
    auto it = other.attribute_types_.find(name);
    if (it == other.attribute_types_.end() || !type.Equal(it->second)) return false;
  }
  return true;
}

bool ObjectType::Equal(const AttrType& other) const {
  // typeid demands exactly ObjectType, where dynamic_cast would also accept classes derived from
  // it and make equality depend on the order of the operands. The exact match is also what makes
  // the static_cast valid.
  return typeid(other) == typeid(ObjectType) &&
         SameAttributeTypes(static_cast<const ObjectType&>(other));
}

std::string ObjectType::String() const {
  std::string out = "types.ObjectType[";
  bool first = true;
  for (const auto& [name, type] : attribute_types_) {
    if (!first) out += ", ";
    first = false;
    out += '"' + name + "\":" + type.String();
  }
  out += ']';
  return out;
}

std::optional<AnyType> ObjectType::StepType(const tftypes::PathStep& step) const {
  // Only attribute names lead into an object. Other kinds of step, such as an index into a list,
  // give nullopt, as does a name this type does not have.
  const auto* name = std::get_if<tftypes::AttributeName>(&step);
  if (name == nullptr) return std::nullopt;
  auto it = attribute_types_.find(name->name);
  if (it == attribute_types_.end()) return std::nullopt;
  return it->second;
}

// Returns the object unchanged in whatever state it is, without comparing its attributes with this
// type's. Derived types override this to do real work.
std::optional<AnyValue> ObjectType::ValueFromObject(const ObjectValue& object,
                                                    diag::Diagnostics&) const {
  return AnyValue(object);
}

// ---- value

ObjectValue ObjectValue::New(AttrTypes types, AttrValues attributes, diag::Diagnostics& diags) {
  // The check must run before either move, since both arguments are consumed afterwards. The
  // attribute types are kept on failure too, so the unknown object still has its wire type.
  if (!CheckAttributeValues("Object", types, attributes, diags)) return Unknown(std::move(types));
  return ObjectValue(ValueState::kKnown, std::move(types), std::move(attributes));
}

ObjectValue ObjectValue::Must(AttrTypes types, AttrValues attributes) {
  diag::Diagnostics diags;
  ObjectValue v = New(std::move(types), std::move(attributes), diags);
  DieOnError("ObjectValueMust", diags);
  return v;
}

base::Result<tftypes::Value> ObjectValue::ToTerraformValue() const {
  // Null and unknown objects need this type as well, because the wire value for those states
  // carries it.
  tftypes::Type type = ObjectTerraformType(attribute_types_);
  if (state_ == ValueState::kNull) return tftypes::Value::Null(type);
  if (state_ == ValueState::kUnknown) return tftypes::Value::Unknown(type);
  std::map<std::string, tftypes::Value> wire;
  for (const auto& [name, value] : attributes_) {
    auto v = value.ToTerraformValue();
    if (!v) return std::unexpected(v.error());
    wire.emplace(name, std::move(*v));
  }
  return tftypes::Value::MakeObject(type, std::move(wire));
}

bool ObjectValue::Equal(const AttrValue& other) const {
  const auto* o = dynamic_cast<const ObjectValue*>(&other);
  if (o == nullptr || o->state_ != state_) return false;
  // Attribute types count in each state, so two null objects with different attribute types are
  // not equal. Wrapping both maps in ObjectType reuses its comparison of names and types.
  if (!ObjectType(attribute_types_).Equal(ObjectType(o->attribute_types_))) return false;
  if (state_ != ValueState::kKnown) return true;
  if (attributes_.size() != o->attributes_.size()) return false;
  // Values are matched by name, and the equal sizes checked above rule out additional ones on the
  // other side.
  for (const auto& [name, value] : attributes_) {
    auto it = o->attributes_.find(name);
    if (it == o->attributes_.end() || !value.Equal(it->second)) return false;
  }
  return true;
}

// Null and unknown attributes inside a known object print as <null> and <unknown> through their
// own String().
std::string ObjectValue::String() const {
  if (state_ == ValueState::kNull) return "<null>";
  if (state_ == ValueState::kUnknown) return "<unknown>";
  std::string out = "{";
  bool first = true;
  for (const auto& [name, value] : attributes_) {
    if (!first) out += ',';
    first = false;
    out += '"' + name + "\":" + value.String();
  }
  out += '}';
  return out;
}

}  // namespace tf::types
