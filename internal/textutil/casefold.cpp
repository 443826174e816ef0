/*
 * Folds text to lower case one code point at a time, so that names can be compared without regard
 * to case. FoldCase decodes each code point, maps it through FoldRune and encodes the result
 * again, while EqualFold compares two folded copies. FoldRune uses arithmetic on ranges in place
 * of a table, so its exceptions have to be kept out of the ranges around them.
 */
#include "internal/textutil/casefold.h"

#include <cstddef>

#include "internal/textutil/unicode.h"

namespace textutil {
namespace {

// Upper case at even code points, lower case at the odd one after it.
bool EvenUpper(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last && c % 2 == 0; }
// Upper case at odd code points.
bool OddUpper(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last && c % 2 == 1; }

// The lead byte tells the length and each further byte carries six bits: U+03C3 becomes CF 83.
void AppendUTF8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

char32_t FoldRune(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
  if (c == 0xB5) return 0x3BC;  // micro sign folds to Greek mu
  // 0xD7 is the multiplication sign, which has no lower case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  // Latin Extended-A.
  if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149) return c;
  // The parity of capitals flips at 0x139: 0x100 folds to 0x101, but 0x141 to 0x142. Without the
  // exceptions above, 0x130 would wrongly fold to the dotless i at 0x131.
  if (EvenUpper(c, 0x100, 0x137) || OddUpper(c, 0x139, 0x148) || EvenUpper(c, 0x14A, 0x177) ||
      OddUpper(c, 0x179, 0x17E)) {
    return c + 1;
  }
  if (c == 0x178) return 0xFF;
  if (c == 0x17F) return 's';
  // Greek.
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  if (c == 0x3C2) return 0x3C3;  // final sigma
  // Cyrillic.
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (EvenUpper(c, 0x460, 0x481) || EvenUpper(c, 0x48A, 0x4BF) || EvenUpper(c, 0x4D0, 0x52F)) return c + 1;
  // This letter's lower case sits at the far end of the run, so the odd range below stops at
  // 0x4CE.
  if (c == 0x4C0) return 0x4CF;
  if (OddUpper(c, 0x4C1, 0x4CE)) return c + 1;
  // Armenian.
  if (c >= 0x531 && c <= 0x556) return c + 0x30;
  // Latin Extended Additional.
  if (EvenUpper(c, 0x1E00, 0x1E95) || EvenUpper(c, 0x1EA0, 0x1EFF)) return c + 1;
  if (c == 0x1E9E) return 0xDF;  // capital sharp s
  if (c == 0x212A) return 'k';   // Kelvin sign
  if (c == 0x212B) return 0xE5;  // Angstrom sign
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;
  return c;
}

// The byte length can change: the Kelvin sign takes three bytes and its fold, k, takes one.
std::string FoldCase(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len = 1;
    const char32_t c = DecodeRune(s, i, &len);
    // A genuine U+FFFD in the text has length 3 and takes the other branch.
    if (c == 0xFFFD && len == 1) {
      out.push_back(s[i]);  // an invalid byte stays itself
    } else {
      AppendUTF8(out, FoldRune(c));
    }
    i += len;
  }
  return out;
}

bool EqualFold(std::string_view a, std::string_view b) { return FoldCase(a) == FoldCase(b); }

}  // namespace textutil
