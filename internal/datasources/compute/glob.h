// Shell-style name patterns, as the image filter's `name` takes them:
//   *      any run of characters other than "/"
//   ?      one character other than "/"
//   [...]  one character of a class: ranges "a-z", negation "[^...]"
//   \c     the character c itself
// Anything else matches itself, case-sensitively; a pattern without
// these characters must equal the name. Characters are UTF-8 code points.
#ifndef VELMORA_INTERNAL_DATASOURCES_COMPUTE_GLOB_H_
#define VELMORA_INTERNAL_DATASOURCES_COMPUTE_GLOB_H_

#include <string_view>

#include "base/error.h"

namespace compute {

inline constexpr std::string_view kBadPattern = "syntax error in pattern";

// Whether `name` matches `pattern`; the error kBadPattern when the pattern
// is malformed (an unclosed or empty class, a range without its end, a
// trailing backslash), whatever the name.
base::Result<bool> GlobMatch(std::string_view pattern, std::string_view name);

// True when `pattern` holds "*", "?" or "[": a pattern the platform's exact
// name query cannot take.
bool HasGlobMeta(std::string_view pattern);

}  // namespace compute

#endif  // VELMORA_INTERNAL_DATASOURCES_COMPUTE_GLOB_H_
