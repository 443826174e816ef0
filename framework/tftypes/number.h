// An exact Terraform number.
//
// A Number holds one of: a 64-bit integer; a double (made from a C++ double or
// a msgpack float, never an integer that fits int64, which becomes the
// integer); or an arbitrary decimal kept as a canonical digit string and a
// power of ten (made from text such as `0.12345678901234567891` or
// `18446744073709551616`). No value ever passes through a double unless it was
// one, so the text of a number that came from the CLI goes back unchanged.
//
// Comparison (operator==, Compare) is by exact numeric value across all three
// forms: 1 == 1.0 == "1.000", 9007199254740993 != 9007199254740992, and the
// double nearest 0.1 differs from the decimal 0.1. EqualAsFloat64 and
// EqualByShortestText give the two looser equalities the framework needs.
//
// Numbers are immutable values, cheap to copy, safe to share across threads.
#ifndef VELMORA_FRAMEWORK_TFTYPES_NUMBER_H_
#define VELMORA_FRAMEWORK_TFTYPES_NUMBER_H_

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/error.h"

namespace tf::tftypes {

class Number {
 public:
  // Zero.
  Number() : rep_(int64_t{0}) {}

  static Number FromInt64(int64_t v) { return Number(v); }
  static Number FromUint64(uint64_t v);
  // ±infinity is kept; NaN is kept too but is not a Terraform number (the
  // decoders refuse it and EncodeJSON fails on it).
  static Number FromDouble(double v);
  // Decimal text: an optional sign, digits with an optional fraction (`1`,
  // `-0.5`, `.5`, `5.`), an optional exponent (`1e3`, `2.5E-7`), as JSON and
  // go-cty's msgpack strings hold. Refuses anything else (hex, `inf`, `NaN`,
  // spaces, empty) and magnitudes beyond 10^±10000.
  static base::Result<Number> Parse(std::string_view text);

  bool IsInteger() const;
  bool IsInfinite() const;
  bool IsNaN() const;
  // -1, 0 or 1.
  int Sign() const;

  // The value as an int64 when it is an integer in range; nullopt otherwise.
  std::optional<int64_t> ToInt64() const;
  // The nearest double (±inf beyond the double range).
  double ToDouble() const;
  // Decimal, no exponent: "1", "-0.5", "0.1", "18446744073709551616". A double
  // prints as the shortest text that reads back as the same double (0.1 ->
  // "0.1"). Infinities print as "+Inf" / "-Inf", NaN as "NaN".
  std::string ToString() const;
  // True when the value is exactly a float64 (infinities included).
  bool IsExactDouble() const;

  // Exact numeric order; NaN sorts above everything and equals itself.
  int Compare(const Number& other) const;
  bool operator==(const Number& other) const { return Compare(other) == 0; }
  bool operator<(const Number& other) const { return Compare(other) < 0; }

  // True when both round to the same float64 (an API that keeps numbers as
  // doubles echoed this configured value).
  bool EqualAsFloat64(const Number& other) const;
  // The CLIs' equality for the values they compare (plan against apply
  // result): equal when the shortest decimal texts at each number's own
  // precision are equal, so the float64 0.1 equals the decimal 0.1 while a
  // decimal with more digits than a float64 keeps differs from its double.
  bool EqualByShortestText(const Number& other) const;

  // Which form the number is held in (for encoders and tests).
  bool HoldsInt64() const { return std::holds_alternative<int64_t>(rep_); }
  bool HoldsDouble() const { return std::holds_alternative<double>(rep_); }
  bool HoldsDecimal() const { return std::holds_alternative<DecimalPtr>(rep_); }

  // Value = (-1)^negative × digits × 10^exponent; digits has no leading or
  // trailing zeros. Zero is digits "" (never held as a Decimal).
  struct Decimal {
    bool negative = false;
    std::string digits;
    int64_t exponent = 0;
  };

 private:
  using DecimalPtr = std::shared_ptr<const Decimal>;
  explicit Number(int64_t v) : rep_(v) {}
  explicit Number(double v) : rep_(v) {}
  explicit Number(DecimalPtr d) : rep_(std::move(d)) {}
  static Number FromDecimal(Decimal d);
  Decimal ToDecimal() const;  // finite values only

  std::variant<int64_t, double, DecimalPtr> rep_;
};

// Writes ToString() (for test failures).
std::ostream& operator<<(std::ostream& os, const Number& n);

}  // namespace tf::tftypes

#endif  // VELMORA_FRAMEWORK_TFTYPES_NUMBER_H_
