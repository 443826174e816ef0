// Case-insensitive comparison of names (domain names, labels) by simple
// Unicode case folding: each code point is mapped to one code point, never
// to several, as Go's strings.EqualFold and unicode.SimpleFold do.
//
// The fold covers the cased letters of Basic Latin, Latin-1, Latin
// Extended-A, Latin Extended Additional, Greek, Cyrillic, Armenian and the
// fullwidth Latin forms, plus the Kelvin and Angstrom signs; other code
// points fold to themselves. Invalid UTF-8 bytes are kept as they are.
#ifndef VELMORA_INTERNAL_TEXTUTIL_CASEFOLD_H_
#define VELMORA_INTERNAL_TEXTUTIL_CASEFOLD_H_

#include <string>
#include <string_view>

namespace textutil {

// The folded (lower-case) form of one code point.
char32_t FoldRune(char32_t c);
// `s` with every code point folded.
std::string FoldCase(std::string_view s);
// True when `a` and `b` are equal after folding.
bool EqualFold(std::string_view a, std::string_view b);

}  // namespace textutil

#endif  // VELMORA_INTERNAL_TEXTUTIL_CASEFOLD_H_
