/*
 * Moves nested objects between their wire form and the framework's values, keeping no state
 * between calls. ReadWireObject leads inwards, converting members through the attribute types, and
 * ObjectToTerraform leads outwards from a pair's members. The Rebuild functions put nested members
 * under their declared types before they enter a plain object. Null and unknown are settled first
 * throughout, so that members and elements are read from known values.
 */
#include "codegen/runtime.h"

#include <map>
#include <string>

namespace codegen {

using tf::types::ValueState;

base::Result<WireObject> ReadWireObject(const tf::types::ObjectType& type, const tf::tftypes::Value& v) {
  // Has to come before the type comparison, which a value without a type would fail.
  if (tf::types::HasNoType(v)) return WireObject{};
  tf::tftypes::Type want = type.TerraformType();
  if (!(v.type() == want)) return std::unexpected(tf::types::WrongTerraformType(want, v.type()));
  if (v.IsUnknown()) return WireObject{.state = ValueState::kUnknown};
  if (v.IsNull()) return WireObject{.state = ValueState::kNull};
  WireObject object{.state = ValueState::kKnown};
  for (const auto& [name, wire] : v.Attributes()) {
    // The wire type equals the object type, so every name has a type.
    auto converted = type.AttributeTypes().at(name).ValueFromTerraform(wire);
    // The first failing member ends the read; the members converted so far go away with the local
    // object.
    if (!converted) return std::unexpected(converted.error());
    object.attributes.emplace(name, std::move(*converted));
  }
  return object;
}

// The member pointers are borrowed and must stay valid during the call. They are followed for a
// known state; null and unknown return before that.
base::Result<tf::tftypes::Value> ObjectToTerraform(const tf::types::AttrTypes& types, ValueState state,
                                                   std::initializer_list<Member> members) {
  tf::tftypes::Type type = tf::types::ObjectTerraformType(types);
  if (state == ValueState::kNull) return tf::tftypes::Value::Null(type);
  if (state == ValueState::kUnknown) return tf::tftypes::Value::Unknown(type);
  std::map<std::string, tf::tftypes::Value> wire;
  for (const auto& [name, member] : members) {
    auto v = member->ToTerraformValue();
    if (!v) return std::unexpected(v.error());
    wire.emplace(std::string(name), std::move(*v));
  }
  return tf::tftypes::Value::MakeObject(type, std::move(wire));
}

tf::types::ListValue RebuildList(const tf::types::ListValue& list, const tf::types::AnyType& element,
                                 tf::diag::Diagnostics& diags) {
  // The state is kept but the element type is the one passed in, so even an empty state ends up
  // with the type the plain object declares.
  if (list.IsNull()) return tf::types::ListValue::Null(element);
  if (list.IsUnknown()) return tf::types::ListValue::Unknown(element);
  return tf::types::ListValue::New(element, list.Elements(), diags);
}

tf::types::SetValue RebuildSet(const tf::types::SetValue& set, const tf::types::AnyType& element,
                               tf::diag::Diagnostics& diags) {
  if (set.IsNull()) return tf::types::SetValue::Null(element);
  if (set.IsUnknown()) return tf::types::SetValue::Unknown(element);
  return tf::types::SetValue::New(element, set.Elements(), diags);
}

tf::types::MapValue RebuildMap(const tf::types::MapValue& map, const tf::types::AnyType& element,
                               tf::diag::Diagnostics& diags) {
  if (map.IsNull()) return tf::types::MapValue::Null(element);
  if (map.IsUnknown()) return tf::types::MapValue::Unknown(element);
  return tf::types::MapValue::New(element, map.Elements(), diags);
}

tf::types::ObjectValue RebuildObject(const tf::types::ObjectValue& object, const tf::types::AttrTypes& types) {
  if (object.IsNull()) return tf::types::ObjectValue::Null(types);
  if (object.IsUnknown()) return tf::types::ObjectValue::Unknown(types);
  return tf::types::ObjectValue::Must(types, object.Attributes());
}

}  // namespace codegen
