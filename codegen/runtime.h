// The steps every generated nested-object pair shares, written once here so
// that a generated module holds only what is particular to its objects.
//
// Generated code calls these; nothing else should need them. All functions
// are pure and safe to call from any thread.
#ifndef VELMORA_CODEGEN_RUNTIME_H_
#define VELMORA_CODEGEN_RUNTIME_H_

#include <initializer_list>
#include <string_view>
#include <utility>

#include "base/error.h"
#include "framework/diag/diagnostics.h"
#include "framework/tftypes/value.h"
#include "framework/types/attr.h"
#include "framework/types/collection.h"
#include "framework/types/object.h"

namespace codegen {

// A wire object read for a pair's type: its state and, when known, its
// members converted by the type's attribute types.
struct WireObject {
  tf::types::ValueState state = tf::types::ValueState::kNull;
  tf::types::AttrValues attributes;
};

// The first steps of a pair type's ValueFromTerraform: a value without a
// type is null; a value of another wire type than `type`'s is the error
// "expected <type>, got <type>"; a member that does not convert gives that
// member's error.
base::Result<WireObject> ReadWireObject(const tf::types::ObjectType& type, const tf::tftypes::Value& v);

// One member of a pair value on its way to the wire, in attribute-name order.
using Member = std::pair<std::string_view, const tf::types::AttrValue*>;

// A pair value's ToTerraformValue: null and unknown of the object type of
// `types`; known: every member converted in order (the first failure is the
// result), then the object checked against its type.
base::Result<tf::tftypes::Value> ObjectToTerraform(const tf::types::AttrTypes& types, tf::types::ValueState state,
                                                   std::initializer_list<Member> members);

// A collection member rebuilt with its element type before it goes into a
// plain object: null and unknown keep their state, a known collection is
// made again from its elements (an element of another type is an error in
// `diags`, and an unknown collection).
tf::types::ListValue RebuildList(const tf::types::ListValue& list, const tf::types::AnyType& element,
                                 tf::diag::Diagnostics& diags);
tf::types::SetValue RebuildSet(const tf::types::SetValue& set, const tf::types::AnyType& element,
                               tf::diag::Diagnostics& diags);
tf::types::MapValue RebuildMap(const tf::types::MapValue& map, const tf::types::AnyType& element,
                               tf::diag::Diagnostics& diags);

// An object member rebuilt under its pair's attribute types. A known member
// whose attributes do not fit them is a fault of the provider and stops the
// process, as a Must constructor does.
tf::types::ObjectValue RebuildObject(const tf::types::ObjectValue& object, const tf::types::AttrTypes& types);

}  // namespace codegen

#endif  // VELMORA_CODEGEN_RUNTIME_H_
