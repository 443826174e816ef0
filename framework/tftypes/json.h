// The protocol's JSON encoding of values (DynamicValue.json and
// UpgradeResourceState's raw_state.json).
//
// Driven by the schema type. Numbers keep their exact text both ways (an
// integer beyond 2^53 or `0.12345678901234567891` never passes through a
// double); where the schema says Dynamic the value is
// `{"value": <value>, "type": <type JSON>}`. Unknown values cannot be
// expressed in JSON.
#ifndef VELMORA_FRAMEWORK_TFTYPES_JSON_H_
#define VELMORA_FRAMEWORK_TFTYPES_JSON_H_

#include <string>
#include <string_view>

#include "base/error.h"
#include "framework/tftypes/type.h"
#include "framework/tftypes/value.h"

namespace tf::tftypes {

struct JSONDecodeOptions {
  // Drop object members the type has no attribute for (a state written by a
  // schema that had more attributes), at every nesting level.
  bool ignore_unknown_attributes = false;
  // Take object attributes absent from the JSON as null (attributes added to
  // the schema since), at every nesting level. Attributes the type marks
  // optional are always taken as null when absent.
  bool missing_as_null = false;
};

// Decodes one JSON document as a value of `type`. As the CLIs' decoder does,
// a string may hold a number for a number type and "true"/"false" for a bool,
// and a number or bool is accepted for a string type (as its text). Refuses
// extra and missing attributes (unless the options say otherwise), duplicate
// keys, a tuple of the wrong length and malformed JSON. Errors start with
// the path where decoding failed (`network_interface[0].name: ...`).
base::Result<Value> DecodeJSON(std::string_view json, const Type& type, JSONDecodeOptions opts = {});

// Encodes `v` as a value of `type`: objects with every attribute of the type
// (absent ones as null), keys sorted, numbers in full decimal without an
// exponent. Fails on an unknown value, an infinite or NaN number, or a part
// of `v` whose kind does not match `type`.
base::Result<std::string> EncodeJSON(const Value& v, const Type& type);

}  // namespace tf::tftypes

#endif  // VELMORA_FRAMEWORK_TFTYPES_JSON_H_
