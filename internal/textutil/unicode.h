// Unicode-aware text helpers that the provider core needs beyond base/text.h.
#ifndef VELMORA_INTERNAL_TEXTUTIL_UNICODE_H_
#define VELMORA_INTERNAL_TEXTUTIL_UNICODE_H_

#include <cstddef>
#include <string_view>

namespace textutil {

// True for the code points of Unicode's White_Space property.
bool IsUnicodeSpace(char32_t c);
// `s` without leading and trailing Unicode white space (invalid UTF-8 is
// never white space).
std::string_view TrimUnicodeSpace(std::string_view s);
// Whether `s` starts or ends with Unicode white space.
bool HasEdgeSpace(std::string_view s);
bool IsValidUTF8(std::string_view s);
// The code point at `s[i]` (i < s.size()) and its length in bytes; an
// invalid sequence gives U+FFFD with a length of 1.
char32_t DecodeRune(std::string_view s, std::size_t i, std::size_t* len);

}  // namespace textutil

#endif  // VELMORA_INTERNAL_TEXTUTIL_UNICODE_H_
