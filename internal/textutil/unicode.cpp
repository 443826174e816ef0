/*
 * Decodes UTF-8 strictly and builds white space trimming and validation on top of it. DecodeAt
 * does the work for the whole file: it reports a bad sequence as U+FFFD with length 1, so callers
 * can always step forward and can tell an error from a real U+FFFD.
 */
#include "internal/textutil/unicode.h"

#include <cstddef>

namespace textutil {
namespace {

// Decodes the code point at `s[i]`; sets `len` to its byte length. Invalid
// sequences give U+FFFD with a length of 1.
char32_t DecodeAt(std::string_view s, std::size_t i, std::size_t* len) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  *len = 1;
  if (b0 < 0x80) return b0;
  std::size_t n = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    n = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0xFFFD;
  }
  if (s.size() - i < n) return 0xFFFD;
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (b & 0x3F);
  }
  // `min` rejects overlong forms: C0 AF would decode to 0x2F, below the 0x80 that two bytes must
  // reach.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  *len = n;
  return cp;
}

bool ValidAt(std::string_view s, std::size_t i, std::size_t* len) {
  const char32_t cp = DecodeAt(s, i, len);
  return cp != 0xFFFD || *len == 3;  // a literal U+FFFD is three bytes long
}

// The start of the last code point of `s` (non-empty).
std::size_t LastStart(std::string_view s) {
  std::size_t i = s.size() - 1;
  // Three steps back are enough, as a code point has at most four bytes.
  for (std::size_t back = 0; back < 3 && i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++back) --i;
  return i;
}

}  // namespace

char32_t DecodeRune(std::string_view s, std::size_t i, std::size_t* len) { return DecodeAt(s, i, len); }

bool IsUnicodeSpace(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::string_view TrimUnicodeSpace(std::string_view s) {
  std::size_t len = 0;
  while (!s.empty() && IsUnicodeSpace(DecodeAt(s, 0, &len))) s.remove_prefix(len);
  while (!s.empty()) {
    const std::size_t start = LastStart(s);
    // The decoded code point must also reach the end of the text. For a space followed by a stray
    // 0x80, decoding gives the space with length 1, one byte short of the end, so nothing is
    // trimmed.
    if (!IsUnicodeSpace(DecodeAt(s, start, &len)) || start + len != s.size()) break;
    s.remove_suffix(len);
  }
  return s;
}

bool HasEdgeSpace(std::string_view s) { return TrimUnicodeSpace(s).size() != s.size(); }

bool IsValidUTF8(std::string_view s) {
  std::size_t len = 0;
  for (std::size_t i = 0; i < s.size(); i += len) {
    if (!ValidAt(s, i, &len)) return false;
  }
  return true;
}

}  // namespace textutil
