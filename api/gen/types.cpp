/*
 * Converts API values to and from their text forms: RFC 3339 times, e-mail addresses and Base64
 * bytes. The unnamed-namespace helpers scan string views without copying and answer with a bool or
 * an index, npos meaning refusal; the parsers turn a refusal into a base::Fail result. Times pass
 * through Time, which holds UTC seconds and the offset separately, so parsing subtracts the offset
 * and formatting adds it back. Addresses are narrowed step by step: trim, find the bracket, check
 * the display name, then check the address. Nothing is shared between calls.
 */
#include "api/gen/types.h"

#include <array>
#include <charconv>
#include <cstdlib>

#include <fmt/format.h>

namespace gen {
namespace {

using std::chrono::days;
using std::chrono::seconds;
using std::chrono::sys_days;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly `n` digits at `pos`.
bool ReadDigits(std::string_view s, std::size_t pos, std::size_t n, int& out) {
  // out is written only after every digit passed, so callers may hand in uninitialised ints but
  // must not read them after a failure.
  if (pos + n > s.size()) return false;
  int v = 0;
  for (std::size_t i = 0; i < n; ++i) {
    char c = s[pos + i];
    if (!IsDigit(c)) return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

bool IsAtext(unsigned char c) {
  if (c >= 0x80) return true;  // UTF-8 in addresses (RFC 6532)
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // The dot and '@' are left out of this set on purpose: IsDotAtom places the dots itself, and a
  // stray '@' has to fail.
  return std::string_view("!#$%&'*+-/=?^_`{|}~").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string_view Trim(std::string_view s) {
  auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

// A quoted string starting at s[pos] == '"'; returns the index after it.
std::size_t SkipQuoted(std::string_view s, std::size_t pos) {
  // The scan starts after the opening quote. For "a\"b" the escaped quote at index 3 is skipped
  // and the closing one at 5 gives 6.
  for (std::size_t i = pos + 1; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
      continue;
    }
    if (s[i] == '"') return i + 1;
    // The cast keeps UTF-8 bytes, negative where char is signed, from looking like control
    // characters.
    if (static_cast<unsigned char>(s[i]) < 0x20 && s[i] != '\t') return std::string_view::npos;
  }
  return std::string_view::npos;
}

bool IsDotAtom(std::string_view s) {
  // The empty test must come first, since front() and back() need a character.
  if (s.empty() || s.front() == '.' || s.back() == '.') return false;
  char prev = 0;
  for (char c : s) {
    if (c == '.') {
      if (prev == '.') return false;
    } else if (!IsAtext(static_cast<unsigned char>(c))) {
      return false;
    }
    prev = c;
  }
  return true;
}

bool IsAddrSpec(std::string_view s) {
  std::size_t at;
  // A quoted local part may itself contain '@', so its end is found by the quoting rules and the
  // '@' must follow directly.
  if (!s.empty() && s.front() == '"') {
    std::size_t end = SkipQuoted(s, 0);
    if (end == std::string_view::npos || end >= s.size() || s[end] != '@') return false;
    at = end;
  } else {
    // Splitting at the last '@' leaves an earlier one in the local part, where IsDotAtom refuses
    // it: "a@@b" gives "a@".
    at = s.rfind('@');
    if (at == std::string_view::npos || !IsDotAtom(s.substr(0, at))) return false;
  }
  std::string_view domain = s.substr(at + 1);
  if (!domain.empty() && domain.front() == '[') {
    // A bracketed domain needs at least one character between the brackets; the content is not
    // checked to be an IP address.
    if (domain.back() != ']' || domain.size() < 3) return false;
    for (char c : domain.substr(1, domain.size() - 2)) {
      if (c == '[' || c == ']' || c == '\\' || static_cast<unsigned char>(c) <= 0x20) return false;
    }
    return true;
  }
  return IsDotAtom(domain);
}

// An empty name passes, which is what lets "<x@y>" through. Quoted and bare words may be mixed.
bool IsDisplayName(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == '"') {
      std::size_t end = SkipQuoted(s, i);
      if (end == std::string_view::npos) return false;
      i = end;
      continue;
    }
    if (c != ' ' && c != '\t' && c != '.' && !IsAtext(static_cast<unsigned char>(c))) return false;
    ++i;
  }
  return true;
}

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

Time Time::FromSysTime(base::SysTime t) {
  Time out;
  // Rounding down instead of towards zero keeps nanos non-negative before 1970: -0.5 s becomes -1
  // s plus 500000000 ns.
  auto secs = std::chrono::floor<std::chrono::seconds>(t);
  out.seconds = std::chrono::sys_seconds(secs.time_since_epoch());
  out.nanos = static_cast<std::uint32_t>((t - secs).count());
  return out;
}

base::SysTime Time::ToSysTime() const {
  // SysTime counts nanoseconds in 64 bits: about 292 years each side of 1970.
  constexpr std::int64_t kLimit = 9'000'000'000LL;
  std::int64_t s = seconds.time_since_epoch().count();
  // Clamping precedes the multiplication so that it cannot overflow: 9e9 s is 9.0e18 ns, below the
  // 64-bit maximum of about 9.22e18 with room for nanos. The zero Time, in year 1, ends up at the
  // lower limit.
  if (s > kLimit) s = kLimit;
  if (s < -kLimit) s = -kLimit;
  return base::SysTime(std::chrono::nanoseconds(s * 1'000'000'000LL + nanos));
}

std::string FormatTime(const Time& t) {
  // Shifting by the offset restores the written wall time: 2025-01-01 05:00 UTC with offset -19800
  // prints as 2024-12-31T23:30:00-05:30.
  auto local = t.seconds + seconds(t.offset);
  auto day = std::chrono::floor<days>(local);
  std::chrono::year_month_day ymd{day};
  std::chrono::hh_mm_ss<seconds> hms{local - day};
  std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                                hms.hours().count(), hms.minutes().count(), hms.seconds().count());
  if (t.nanos != 0) {
    // Padding to nine digits keeps leading zeros, so 5000000 becomes "005". The loop below stops
    // because nanos is not zero.
    std::string frac = fmt::format("{:09}", t.nanos);
    while (frac.back() == '0') frac.pop_back();
    out += '.';
    out += frac;
  }
  if (t.offset == 0) {
    out += 'Z';
  } else {
    int off = t.offset < 0 ? -t.offset : t.offset;
    out += fmt::format("{}{:02}:{:02}", t.offset < 0 ? '-' : '+', off / 3600, (off / 60) % 60);
  }
  return out;
}

base::Result<Time> ParseTime(std::string_view text) {
  auto bad = [&]() { return base::Fail(fmt::format("parsing time \"{}\" as RFC 3339: invalid format", text)); };
  int y, mo, d, h, mi, s;
  // The length test stands before the first indexing of text; 20 is 19 characters of date and time
  // plus at least a 'Z'.
  if (!ReadDigits(text, 0, 4, y) || text.size() < 20 || text[4] != '-' || !ReadDigits(text, 5, 2, mo) ||
      text[7] != '-' || !ReadDigits(text, 8, 2, d) || text[10] != 'T' || !ReadDigits(text, 11, 2, h) ||
      text[13] != ':' || !ReadDigits(text, 14, 2, mi) || text[16] != ':' || !ReadDigits(text, 17, 2, s)) {
    return bad();
  }
  std::size_t pos = 19;
  std::uint32_t nanos = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    std::size_t start = pos;
    // The first digit is worth 100000000 ns, so ".123" adds up to 123000000. After nine digits
    // scale is 0, and further digits are accepted but add nothing.
    std::uint32_t scale = 100'000'000;
    while (pos < text.size() && IsDigit(text[pos])) {
      nanos += static_cast<std::uint32_t>(text[pos] - '0') * scale;
      scale /= 10;
      ++pos;
    }
    if (pos == start) return bad();
  }
  int offset = 0;
  if (pos < text.size() && text[pos] == 'Z') {
    ++pos;
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    int oh, om;
    if (pos + 6 > text.size() || !ReadDigits(text, pos + 1, 2, oh) || text[pos + 3] != ':' ||
        !ReadDigits(text, pos + 4, 2, om) || oh > 23 || om > 59) {
      return bad();
    }
    // "-05:30" gives -(18000 + 1800) = -19800.
    offset = (oh * 3600 + om * 60) * (text[pos] == '-' ? -1 : 1);
    pos += 6;
  } else {
    return bad();
  }
  if (pos != text.size()) return bad();
  std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(mo)),
                                  std::chrono::day(static_cast<unsigned>(d))};
  // ok() catches dates that have the right shape but do not exist, such as 2024-02-30.
  if (!ymd.ok() || h > 23 || mi > 59 || s > 59) {
    return base::Fail(fmt::format("parsing time \"{}\": value out of range", text));
  }
  Time t;
  // Subtracting the offset yields UTC: 12:00+02:00 is stored as 10:00.
  t.seconds = std::chrono::sys_seconds(sys_days(ymd)) + std::chrono::hours(h) + std::chrono::minutes(mi) +
              seconds(s) - seconds(offset);
  t.nanos = nanos;
  t.offset = offset;
  return t;
}

base::Result<std::string> ParseEmailAddress(std::string_view text) {
  std::string_view s = Trim(text);
  std::size_t lt = std::string_view::npos;
  // The angle bracket that opens the address, outside any quoted display name.
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') {
      std::size_t end = SkipQuoted(s, i);
      // With an unclosed quote lt stays unset, and the whole text has to pass as a bare address.
      if (end == std::string_view::npos) break;
      i = end - 1;
    } else if (s[i] == '<') {
      lt = i;
      break;
    }
  }
  std::string_view addr = s;
  if (lt != std::string_view::npos) {
    if (s.back() != '>' || !IsDisplayName(Trim(s.substr(0, lt)))) return base::Fail(std::string(kEmailError));
    // The check above proved that a '>' ends the text after lt, so the length cannot underflow:
    // "<x@y>" takes 3 characters from index 1. Spaces inside the brackets are not trimmed and
    // fail.
    addr = s.substr(lt + 1, s.size() - lt - 2);
  }
  if (!IsAddrSpec(addr)) return base::Fail(std::string(kEmailError));
  return std::string(addr);
}

std::string EncodeBase64(std::string_view data) {
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < data.size(); i += 3) {
    // The casts stop bytes from 0x80 up from being sign-extended over their neighbours. "foo" is
    // 0x666F6F, split into 25, 38, 61, 47: "Zm9v".
    std::uint32_t n = (static_cast<std::uint8_t>(data[i]) << 16) | (static_cast<std::uint8_t>(data[i + 1]) << 8) |
                      static_cast<std::uint8_t>(data[i + 2]);
    out += kBase64Alphabet[(n >> 18) & 63];
    out += kBase64Alphabet[(n >> 12) & 63];
    out += kBase64Alphabet[(n >> 6) & 63];
    out += kBase64Alphabet[n & 63];
  }
  std::size_t rest = data.size() - i;
  if (rest > 0) {
    // Missing bytes count as zero bits: "f" gives 25 and 32, then two pads, "Zg==".
    std::uint32_t n = static_cast<std::uint8_t>(data[i]) << 16;
    if (rest == 2) n |= static_cast<std::uint8_t>(data[i + 1]) << 8;
    out += kBase64Alphabet[(n >> 18) & 63];
    out += kBase64Alphabet[(n >> 12) & 63];
    out += rest == 2 ? kBase64Alphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

base::Result<std::string> DecodeBase64(std::string_view text) {
  std::array<int, 256> value;
  value.fill(-1);
  for (std::size_t i = 0; i < kBase64Alphabet.size(); ++i) value[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<int>(i);
  if (text.size() % 4 != 0) return base::Fail("illegal base64 data: length is not a multiple of 4");
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    int pad = 0;
    std::uint32_t n = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      char c = text[i + j];
      int v;
      // Padding counts only in the last group, as its final character or its final two. Elsewhere
      // '=' falls through to the table, which holds -1 for it, so "Z===" fails at byte 1.
      if (c == '=' && i + 4 == text.size() && j >= 2 && (j == 3 || text[i + 3] == '=')) {
        ++pad;
        v = 0;
      } else {
        v = value[static_cast<unsigned char>(c)];
        if (v < 0 || pad > 0) return base::Fail(fmt::format("illegal base64 data at input byte {}", i + j));
      }
      n = (n << 6) | static_cast<std::uint32_t>(v);
    }
    out += static_cast<char>((n >> 16) & 0xFF);
    // Each pad character stands for one byte fewer: two leave one byte, one leaves two.
    if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(n & 0xFF);
  }
  return out;
}

}  // namespace gen
