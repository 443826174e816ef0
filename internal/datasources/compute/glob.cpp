/*
 * Matches names against shell-style patterns in two stages: the pattern is parsed into tokens,
 * then a backtracking matcher walks the tokens and the name together. The whole pattern is parsed
 * first, so a malformed one is an error even where the name would already have failed on an
 * earlier character. Pattern and name go through the same decoder, so a byte that is not valid
 * UTF-8 still equals itself. Nothing is kept between calls.
 */
#include "internal/datasources/compute/glob.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace compute {
namespace {

// One code point of `text` at `pos` (advanced past it); a byte that starts
// no valid sequence stands for itself, so that any text can be matched.
char32_t NextRune(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 0x6, so two bytes. Zero marks
  // a byte that cannot start a sequence.
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return lead;
  }
  // The mask keeps the lead's payload bits: for "é" (0xC3 0xA9) it leaves 3, and the loop then
  // makes (3 << 6) | 0x29 = 0xE9.
  char32_t rune = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    // A bad continuation byte consumes the lead alone, so the bytes after it are decoded afresh.
    if ((byte(pos + i) & 0xC0) != 0x80) {
      ++pos;
      return lead;
    }
    rune = (rune << 6) | (byte(pos + i) & 0x3F);
  }
  pos += length;
  return rune;
}

std::vector<char32_t> Runes(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t pos = 0; pos < text.size();) out.push_back(NextRune(text, pos));
  return out;
}

// `literal` counts only for kLiteral, `negated` and `ranges` only for kClass. A star spans several
// characters, so Match handles it and Matches refuses it.
struct Token {
  enum Kind { kLiteral, kAny, kStar, kClass } kind = kLiteral;
  char32_t literal = 0;
  bool negated = false;
  std::vector<std::pair<char32_t, char32_t>> ranges;

  bool Matches(char32_t c) const {
    switch (kind) {
      case kLiteral:
        return c == literal;
      case kAny:
        return c != U'/';
      case kClass: {
        bool in = false;
        for (const auto& [lo, hi] : ranges) in = in || (lo <= c && c <= hi);
        return in != negated;
      }
      case kStar:
        break;
    }
    return false;
  }
};

// One character of a class: not "-" or "]" unescaped, and never the last
// of the pattern (the class must still close).
std::optional<char32_t> ClassChar(const std::vector<char32_t>& p, std::size_t& i) {
  // Tested before the backslash is skipped, which is how "\]" and "\-" get through as plain
  // characters.
  if (i >= p.size() || p[i] == U'-' || p[i] == U']') return std::nullopt;
  if (p[i] == U'\\' && ++i >= p.size()) return std::nullopt;
  const char32_t c = p[i++];
  // Guarantees that p[i] exists on success; Parse reads p[i] without a bounds check because of it.
  if (i >= p.size()) return std::nullopt;
  return c;
}

std::optional<std::vector<Token>> Parse(std::string_view pattern) {
  const std::vector<char32_t> p = Runes(pattern);
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < p.size();) {
    Token t;
    switch (p[i]) {
      case U'*':
        t.kind = Token::kStar;
        ++i;
        break;
      case U'?':
        t.kind = Token::kAny;
        ++i;
        break;
      case U'\\':
        if (++i >= p.size()) return std::nullopt;
        t.literal = p[i++];
        break;
      case U'[': {
        t.kind = Token::kClass;
        ++i;
        if (i < p.size() && p[i] == U'^') {
          t.negated = true;
          ++i;
        }
        while (true) {
          // "]" closes the class only after a first range, so "[]" falls through to ClassChar,
          // which refuses it.
          if (i < p.size() && p[i] == U']' && !t.ranges.empty()) {
            ++i;
            break;
          }
          auto lo = ClassChar(p, i);
          if (!lo) return std::nullopt;
          // A single character becomes the range lo..lo: "[a-cx]" gives (a, c) and (x, x).
          char32_t hi = *lo;
          if (p[i] == U'-') {
            ++i;
            auto end = ClassChar(p, i);
            if (!end) return std::nullopt;
            hi = *end;
          }
          t.ranges.emplace_back(*lo, hi);
        }
        break;
      }
      default:
        t.literal = p[i++];
        break;
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

// Matches tokens from `ti` on against the name from `ni` on, recursing only at a star. For "*-*-1"
// and "a-b-1" the first star settles on "a" and the second on "b". The star's loop leaves only by
// returning.
bool Match(const std::vector<Token>& tokens, std::size_t ti, const std::vector<char32_t>& name, std::size_t ni) {
  for (; ti < tokens.size(); ++ti) {
    if (tokens[ti].kind == Token::kStar) {
      // The star takes 0, 1, 2, ... characters, none of them a "/".
      for (std::size_t take = ni;; ++take) {
        // The rest is tried before the stop test, so a star can take nothing at the end of the
        // name or before a "/".
        if (Match(tokens, ti + 1, name, take)) return true;
        if (take >= name.size() || name[take] == U'/') return false;
      }
    }
    if (ni >= name.size() || !tokens[ti].Matches(name[ni])) return false;
    ++ni;
  }
  // Leftover characters are a mismatch: "web-1" does not match "web-10".
  return ni == name.size();
}

}  // namespace

base::Result<bool> GlobMatch(std::string_view pattern, std::string_view name) {
  auto tokens = Parse(pattern);
  if (!tokens) return base::Fail(std::string(kBadPattern));
  return Match(*tokens, 0, Runes(name), 0);
}

bool HasGlobMeta(std::string_view pattern) { return pattern.find_first_of("*?[") != std::string_view::npos; }

}  // namespace compute
