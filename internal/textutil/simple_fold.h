// Unicode simple case folding over the whole of Unicode (the C and S
// mappings of CaseFolding.txt): each code point maps to one code point, as
// Go's unicode.SimpleFold orbits compare. Where casefold.h covers the
// scripts of common names, this covers every cased script (Latin
// Extended-B, Georgian, Cherokee, Glagolitic, Deseret, ...). The table is
// written at build time from the Unicode data perl ships
// (simple_fold_table.pl).
#ifndef VELMORA_INTERNAL_TEXTUTIL_SIMPLE_FOLD_H_
#define VELMORA_INTERNAL_TEXTUTIL_SIMPLE_FOLD_H_

#include <string_view>

namespace textutil {

// The simple case folding of one code point; itself when it has none.
char32_t SimpleFold(char32_t c);

// True when `a` and `b` hold the same code points after simple case
// folding; bytes that are no valid UTF-8 must be equal as they are.
bool EqualSimpleFold(std::string_view a, std::string_view b);

}  // namespace textutil

#endif  // VELMORA_INTERNAL_TEXTUTIL_SIMPLE_FOLD_H_
