/*
 * Renders a parsed JSON value as one text per denoted value, so that comparing two documents comes
 * down to comparing strings. Write walks the value recursively and appends to a single output
 * string. Each number goes through ParseLiteral and FormatDecimal as text, which keeps all its
 * digits; in the double mode AtDoublePrecision rounds the literal before that. The entry points
 * that take text parse it first, and both comparisons render their two sides in the same mode.
 */
#include "internal/resources/common/canonical_json.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

namespace common {
namespace {

void WriteString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Unsigned because a plain char may be signed: byte 0xC3 would then be negative and pass the c
    // < 0x20 test below as a control character.
    const auto c = static_cast<unsigned char>(s[i]);
    // Each continue here moves the for loop on to the next byte, so an escaped character never
    // reaches the raw copy at the end of the body.
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\b': out += "\\b"; continue;
      case '\f': out += "\\f"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '<': out += "\\u003c"; continue;
      case '>': out += "\\u003e"; continue;
      case '&': out += "\\u0026"; continue;
      default: break;
    }
    if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      continue;
    }
    // U+2028 and U+2029 are E2 80 A8 / E2 80 A9 in UTF-8.
    if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9)) {
      out += static_cast<unsigned char>(s[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      // Skips the two continuation bytes; the loop's own ++i passes the first byte.
      i += 2;
      continue;
    }
    out += static_cast<char>(c);
  }
  out += '"';
}

// A JSON number literal as sign, significant digits and a decimal exponent:
// value = (negative ? -1 : 1) * 0.d1d2d3... * 10^point, no leading or
// trailing zero digits (an empty digit string is zero).
struct Decimal {
  bool negative = false;
  std::string digits;
  std::int64_t point = 0;
};

// Expects a literal that is already valid JSON and reports no error. All digits are gathered as if
// there were no decimal point, and int_digits remembers where it stood: -3.50 gathers "350" with
// int_digits 1 and ends as digits "35", point 1.
Decimal ParseLiteral(std::string_view text) {
  Decimal d;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    d.negative = true;
    ++i;
  }
  std::string digits;
  std::int64_t int_digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    digits += text[i];
    ++int_digits;
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) digits += text[i];
  }
  std::int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exp_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exp_negative = text[i++] == '-';
    // The bound keeps the 64-bit exponent from overflowing: a further digit is added only below
    // 1e9, so it stays under 1e10.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      // A literal's exponent beyond this bound is no value a platform sends.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exp_negative) exponent = -exponent;
  }
  std::size_t lead = 0;
  while (lead < digits.size() && digits[lead] == '0') ++lead;
  std::size_t end = digits.size();
  while (end > lead && digits[end - 1] == '0') --end;
  d.digits = digits.substr(lead, end - lead);
  // Each leading zero dropped moves the point one place left, while trailing zeros do not affect
  // it: 0.0025e1 has int_digits 1, lead 3 and exponent 1, so point is -1, which is 0.25 * 10^-1.
  d.point = int_digits - static_cast<std::int64_t>(lead) + exponent;
  if (d.digits.empty()) d.negative = false;  // -0 is 0
  return d;
}

// Relies on digits having no outer zeros, as ParseLiteral leaves them; otherwise equal values
// could give different texts.
std::string FormatDecimal(const Decimal& d) {
  if (d.digits.empty()) return "0";
  std::string out = d.negative ? "-" : "";
  const auto n = static_cast<std::int64_t>(d.digits.size());
  // Magnitude in [1e-6, 1e21): 10^(point-1) <= |v| < 10^point.
  if (d.point > -6 && d.point <= 21) {
    // 0.000001 has digits "1" and point -5, so five zeros go between "0." and the digit.
    if (d.point <= 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-d.point), '0');
      out += d.digits;
    } else if (d.point >= n) {
      out += d.digits;
      // 1e2 has digits "1" and point 3, so two zeros are appended.
      out.append(static_cast<std::size_t>(d.point - n), '0');
    } else {
      out += d.digits.substr(0, static_cast<std::size_t>(d.point));
      out += '.';
      out += d.digits.substr(static_cast<std::size_t>(d.point));
    }
    return out;
  }
  out += d.digits[0];
  if (n > 1) {
    out += '.';
    out += d.digits.substr(1);
  }
  // One less than point, because one digit now stands before the decimal point: 12e20 has point 22
  // and gives 1.2e+21.
  const std::int64_t exponent = d.point - 1;
  out += exponent < 0 ? "e-" : "e+";
  out += std::to_string(exponent < 0 ? -exponent : exponent);
  return out;
}

// How a number literal is written: as its exact value, or as the value of
// the double nearest to it.
enum class Numbers { kExact, kDouble };

// The literal as the shortest text that reads back as the same double; the
// literal itself when it lies beyond a double's range.
std::string AtDoublePrecision(std::string_view literal) {
  double value = 0;
  const auto parsed = std::from_chars(literal.data(), literal.data() + literal.size(), value);
  if (parsed.ec != std::errc() || !std::isfinite(value)) return std::string(literal);
  char buffer[32];
  // Without a format argument to_chars writes the shortest text that round-trips, at most 24
  // characters for a double, so the buffer suffices.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

void Write(std::string& out, const gen::JSONValue& v, Numbers numbers) {
  using Kind = gen::JSONValue::Kind;
  switch (v.kind()) {
    case Kind::kNull: out += "null"; return;
    case Kind::kBool: out += v.AsBool() ? "true" : "false"; return;
    case Kind::kNumber:
      // The text from to_chars may use exponent notation, so it is parsed and formatted again to
      // get the same notation as an exact literal. The temporary string outlives the call, and
      // Decimal holds its own copy of the digits.
      out += FormatDecimal(ParseLiteral(numbers == Numbers::kExact ? std::string(v.NumberText())
                                                                   : AtDoublePrecision(v.NumberText())));
      return;
    case Kind::kString: WriteString(out, v.AsString()); return;
    case Kind::kArray: {
      out += '[';
      bool first = true;
      for (const auto& item : v.AsArray()) {
        if (!first) out += ',';
        first = false;
        Write(out, item, numbers);
      }
      out += ']';
      return;
    }
    case Kind::kObject: {
      // The members are kept in ascending byte order of their keys.
      out += '{';
      bool first = true;
      for (const auto& [key, item] : v.AsObject()) {
        if (!first) out += ',';
        first = false;
        WriteString(out, key);
        out += ':';
        Write(out, item, numbers);
      }
      out += '}';
      return;
    }
  }
}

}  // namespace

std::string CanonicalJSON(const gen::JSONValue& value) {
  std::string out;
  Write(out, value, Numbers::kExact);
  return out;
}

base::Result<std::string> CanonicalJSONText(std::string_view text) {
  auto doc = gen::ParseJSON(text);
  if (!doc) return std::unexpected(std::move(doc.error()));
  return CanonicalJSON(*doc);
}

bool SameJSONValue(std::string_view a, std::string_view b) {
  auto left = CanonicalJSONText(a);
  auto right = CanonicalJSONText(b);
  return left && right && *left == *right;
}

bool SameJSONValueAtDoublePrecision(const gen::JSONValue& a, const gen::JSONValue& b) {
  std::string left, right;
  Write(left, a, Numbers::kDouble);
  Write(right, b, Numbers::kDouble);
  return left == right;
}

}  // namespace common
