// Whether two values of an attribute are the same value to the provider, as
// the plan compares a planned value with the prior one.
//
// Values are equal as Value::operator== says, except that a float64
// attribute's numbers (at any depth of nested attributes) are equal when
// they are the same float64: the CLI sends a stored `0.3` as its decimal
// text, while a default or a resource plans it as the double, and the two
// are one value of that attribute. Int64 and number attributes, and the
// elements of collections, compare exactly.
#ifndef VELMORA_FRAMEWORK_SCHEMA_SAME_VALUE_H_
#define VELMORA_FRAMEWORK_SCHEMA_SAME_VALUE_H_

#include "framework/schema/schema.h"
#include "framework/tftypes/path.h"
#include "framework/tftypes/value.h"

namespace tf::schema {

// Two values of `attribute`.
bool SameValue(const Attribute& attribute, const tftypes::Value& a, const tftypes::Value& b);

// Two objects of `attributes` (a whole state, or an element of a nested
// attribute).
bool SameObject(const Attributes& attributes, const tftypes::Value& a, const tftypes::Value& b);

// Two values at `path` of `s`: an attribute's values, or the element objects
// of a nested attribute where the path ends in an element step. A path the
// schema does not know compares exactly.
bool SameValueAtPath(const Schema& s, const tftypes::AttributePath& path, const tftypes::Value& a,
                     const tftypes::Value& b);

}  // namespace tf::schema

#endif  // VELMORA_FRAMEWORK_SCHEMA_SAME_VALUE_H_
