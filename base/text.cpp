/*
 * Turns strings, durations and floats into fixed text forms, and offers small ASCII and splitting
 * helpers. Quote walks its input one decoded UTF-8 sequence at a time and falls back to single
 * bytes where decoding fails. FormatDuration peels decimal and then base-60 digits off an unsigned
 * nanosecond count, while FormatFloat takes the shortest digits from std::to_chars and places the
 * decimal point itself. The functions share no state.
 */
#include "base/text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace base {
namespace {

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when the
// bytes there are not valid UTF-8.
std::size_t DecodeRune(std::string_view s, std::size_t i, char32_t& out) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // Gives the six payload bits of byte i + k, or -1 if it lies past the end or is no continuation
  // byte.
  auto cont = [&](std::size_t k) -> int {
    if (i + k >= s.size()) return -1;
    const auto b = static_cast<unsigned char>(s[i + k]);
    return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
  };
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    int c1 = cont(1);
    if (c1 < 0) return 0;
    out = ((b0 & 0x1F) << 6) | c1;
    return 2;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    int c1 = cont(1), c2 = cont(2);
    if (c1 < 0 || c2 < 0) return 0;
    char32_t r = ((b0 & 0x0F) << 12) | (c1 << 6) | c2;
    // Refuses overlong forms and UTF-16 surrogates: ED A0 80 decodes to 0xD800 and is turned down.
    if (r < 0x800 || (r >= 0xD800 && r <= 0xDFFF)) return 0;
    out = r;
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    int c1 = cont(1), c2 = cont(2), c3 = cont(3);
    if (c1 < 0 || c2 < 0 || c3 < 0) return 0;
    char32_t r = ((b0 & 0x07) << 18) | (c1 << 12) | (c2 << 6) | c3;
    // F4 90 80 80 would give 0x110000, just past the last code point, so the lead byte test alone
    // is not enough.
    if (r < 0x10000 || r > 0x10FFFF) return 0;
    out = r;
    return 4;
  }
  return 0;
}

}  // namespace

std::string Quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.push_back('"');
  for (std::size_t i = 0; i < s.size();) {
    char32_t r = 0;
    std::size_t n = DecodeRune(s, i, r);
    // A NUL byte decodes with length 1, so 0 can only mean invalid input. Advancing by one byte
    // lets decoding resume at the next valid sequence.
    if (n == 0) {
      out += fmt::format("\\x{:02x}", static_cast<unsigned char>(s[i]));
      ++i;
      continue;
    }
    switch (r) {
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\v': out += "\\v"; break;
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      default:
        if (r < 0x20 || r == 0x7F) {
          out += fmt::format("\\x{:02x}", static_cast<unsigned>(r));
        } else if (r >= 0x80 && r < 0xA0) {
          out += fmt::format("\\u{:04x}", static_cast<unsigned>(r));
        } else if (r == 0xFEFF || r == 0x2028 || r == 0x2029) {
          // The byte order mark and the line and paragraph separators are escaped because they
          // would not show in the output.
          out += fmt::format("\\u{:04x}", static_cast<unsigned>(r));
        } else {
          out.append(s.substr(i, n));
        }
    }
    i += n;
  }
  out.push_back('"');
  return out;
}

namespace {

// Writes the fraction of v / 10^prec into buf (right to left) with trailing
// zeros dropped; returns the new write position. Mirrors the way durations
// print their fractional part.
void AppendFrac(std::string& out, std::uint64_t& v, int prec) {
  // Zeros are skipped until the first nonzero digit from the right. v = 1500000 with prec 6
  // appends ".5" and leaves v = 1; a zero fraction appends nothing, not even the point.
  std::string frac;
  bool print = false;
  for (int i = 0; i < prec; ++i) {
    int digit = static_cast<int>(v % 10);
    print = print || digit != 0;
    if (print) frac.insert(frac.begin(), static_cast<char>('0' + digit));
    v /= 10;
  }
  if (print) {
    out.push_back('.');
    out += frac;
  }
}

}  // namespace

std::string FormatDuration(std::chrono::nanoseconds d) {
  std::int64_t ns = d.count();
  if (ns == 0) return "0s";
  const bool neg = ns < 0;
  // Negating the smallest int64 would overflow, so one is added before the negation and again
  // after it, in unsigned arithmetic.
  std::uint64_t u = neg ? static_cast<std::uint64_t>(-(ns + 1)) + 1 : static_cast<std::uint64_t>(ns);
  std::string out;
  if (u < 1'000'000'000ULL) {
    // Sub-second: one unit with a fraction.
    int prec = 0;
    const char* unit;
    if (u < 1'000ULL) {
      unit = "ns";
    } else if (u < 1'000'000ULL) {
      prec = 3;
      unit = "\u00b5s";
    } else {
      prec = 6;
      unit = "ms";
    }
    std::string frac;
    // Must run before u is printed, since it divides u down to whole units: 1500000 ns becomes 1
    // with ".5", hence "1.5ms".
    AppendFrac(frac, u, prec);
    out = std::to_string(u) + frac + unit;
  } else {
    std::string frac;
    AppendFrac(frac, u, 9);  // u is now whole seconds
    std::uint64_t secs = u % 60;
    u /= 60;
    out = std::to_string(secs) + frac + "s";
    // Once a larger unit is present the smaller ones are printed even when zero. 5430 s leaves 30
    // s and u = 90, then 30 min and u = 1: "1h30m30s".
    if (u > 0) {
      std::uint64_t mins = u % 60;
      u /= 60;
      out = std::to_string(mins) + "m" + out;
      if (u > 0) out = std::to_string(u) + "h" + out;
    }
  }
  return neg ? "-" + out : out;
}

std::string FormatFloat(double v) {
  // NaN and infinities must leave here, because their to_chars text has no exponent for the
  // parsing below.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  // Shortest round-trip digits, then choose the layout.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  // sci looks like "-1.2345e+06".
  bool neg = sci[0] == '-';
  std::string body = neg ? sci.substr(1) : sci;
  auto epos = body.find('e');
  std::string mant = body.substr(0, epos);
  int exp = std::stoi(body.substr(epos + 1));
  std::string digits;
  for (char c : mant)
    if (c != '.') digits.push_back(c);
  std::string out;
  // 1234567 has exponent 6 and becomes "1.234567e+06"; 123456 has exponent 5 and stays plain.
  if (exp < -4 || exp >= 6) {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += fmt::format("e{}{:02d}", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
  } else if (exp < 0) {
    // 0.0001 has digits "1" and exponent -4, so three zeros go in between.
    out = "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
  } else if (static_cast<std::size_t>(exp) + 1 >= digits.size()) {
    // All digits lie left of the point; zeros fill up the integer part, so 100 turns from "1" into
    // "100".
    out = digits + std::string(static_cast<std::size_t>(exp) + 1 - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<std::size_t>(exp) + 1) + "." +
          digits.substr(static_cast<std::size_t>(exp) + 1);
  }
  return neg ? "-" + out : out;
}

// The result is a view into the caller's characters and is valid only as long as they are.
std::string_view TrimSpace(std::string_view s) {
  auto is_space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

std::string ToLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    // Changes ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 sequences
    // stay intact.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string Join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.append(sep);
    out += parts[i];
  }
  return out;
}

std::vector<std::string> Split(std::string_view s, std::string_view sep) {
  std::vector<std::string> out;
  // An empty separator would match at start each time without advancing, and the loop would not
  // end.
  if (sep.empty()) {
    out.emplace_back(s);
    return out;
  }
  std::size_t start = 0;
  while (true) {
    auto pos = s.find(sep, start);
    if (pos == std::string_view::npos) {
      // The rest is added even when empty: "a/" gives "a" and "", and an empty input gives one
      // empty string.
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, pos - start));
    start = pos + sep.size();
  }
}

}  // namespace base
