// The protocol's MessagePack encoding of values (DynamicValue.msgpack).
//
// Both directions are driven by the schema type, never by the wire kind
// alone: a number may arrive as an int, uint, float32, float64 or str; the
// type JSON of a dynamic value as bin or str; any extension is an unknown.
//
// Encoding follows the protocol exactly: null is nil, unknown is `d4 00 00`,
// an integer that fits int64 is an int, another number that is exactly a
// float64 is a float64 (±Inf included), anything else is a str holding the
// decimal text; objects carry exactly one entry per attribute of the type;
// where the schema says Dynamic the value is wrapped as [type JSON as bin,
// value] (a null or unknown of unknown type is the bare nil or extension).
#ifndef VELMORA_FRAMEWORK_TFTYPES_MSGPACK_H_
#define VELMORA_FRAMEWORK_TFTYPES_MSGPACK_H_

#include <string>
#include <string_view>

#include "base/error.h"
#include "framework/tftypes/type.h"
#include "framework/tftypes/value.h"

namespace tf::tftypes {

// Decodes `bytes` as a value of `type`. Empty input is a null of `type`.
// Refuses an object map with a missing attribute (unless the type marks it
// optional: it becomes null) or an extra one, a tuple of the wrong length,
// duplicate map keys, NaN, a malformed number string, trailing bytes, and
// nesting deeper than 200 levels. Errors start with the path where decoding
// failed (`network_interface[0].name: ...`; a set element shows as its
// position in the wire array).
base::Result<Value> DecodeMsgpack(std::string_view bytes, const Type& type);

// Encodes `v` as a value of `type`. `v` must conform to `type` (values built
// by this library's factories and decoders do; the server checks results
// with Conforms before encoding): a part of `v` whose kind does not match
// the type is written as nil, so the output always has the type's shape.
std::string EncodeMsgpack(const Value& v, const Type& type);
void AppendMsgpack(std::string& out, const Value& v, const Type& type);

}  // namespace tf::tftypes

#endif  // VELMORA_FRAMEWORK_TFTYPES_MSGPACK_H_
