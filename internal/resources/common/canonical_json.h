// The canonical text of a free-form JSON value, as the state keeps JSON
// documents that the platform answers: no white space, object members in
// ascending byte order at every depth, numbers in their shortest decimal
// form, and the HTML-safe escapes.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_CANONICAL_JSON_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_CANONICAL_JSON_H_

#include <string>
#include <string_view>

#include "api/gen/json.h"
#include "base/error.h"

namespace common {

// Writes `value` canonically. A number keeps its exact decimal value (the
// literal is normalised, never rounded through a double): 1.0 and 1e0 give
// 1, 1e2 gives 100, 2.5e-7 gives 2.5e-7, and an integer above 2^53 stays
// as it was written. Plain notation is used when the value is zero or its
// magnitude is at least 1e-6 and below 1e21, exponent notation (1e+21,
// 1.5e-7) otherwise. Strings escape `"`, `\`, the control characters (\b,
// \f, \n, \r, \t, else \u00XX), `<`, `>`, `&`, U+2028 and U+2029.
std::string CanonicalJSON(const gen::JSONValue& value);

// The canonical text of a JSON document, or the parser's error.
base::Result<std::string> CanonicalJSONText(std::string_view text);

// True when both texts are JSON documents that denote the same value (the
// same canonical text). A text that is not JSON is the same as nothing.
bool SameJSONValue(std::string_view a, std::string_view b);

// True when both values are the same once every number is taken as the
// nearest double, the way a platform that stores documents as doubles
// keeps them: 60.123456789012345678 and 60.123456789012344 agree, as do
// 9007199254740993 and 9007199254740992. Everything else compares as in
// CanonicalJSON; a number beyond a double's range keeps its exact value.
bool SameJSONValueAtDoublePrecision(const gen::JSONValue& a, const gen::JSONValue& b);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_CANONICAL_JSON_H_
