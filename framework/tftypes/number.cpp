#include "framework/tftypes/number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace tf::tftypes {
namespace {

using Decimal = Number::Decimal;

// Decimal magnitudes beyond 10^±kMaxDecimalExponent are refused by Parse: no
// Terraform value comes near, and the full decimal text must stay printable.
constexpr int64_t kMaxDecimalExponent = 10000;

// Brings digits to canonical form without changing the value: `1200` with exponent 0 becomes `12`
// with exponent 2. Comparison and the integer test rely on this form. Leading zeros are not
// touched, so callers must remove them first.
void StripTrailingZeros(Decimal& d) {
  size_t end = d.digits.find_last_not_of('0');
  // No digit other than 0 means the value is zero. The sign is cleared too, so there is no
  // negative zero.
  if (end == std::string::npos) {
    d.digits.clear();
    d.exponent = 0;
    d.negative = false;
    return;
  }
  d.exponent += static_cast<int64_t>(d.digits.size() - end - 1);
  d.digits.resize(end + 1);
}

// Takes the magnitude unsigned so that 2^63, the magnitude of the smallest int64, can be passed.
Decimal DecimalFromMagnitude(uint64_t magnitude, bool negative) {
  Decimal d;
  d.negative = negative;
  d.digits = std::to_string(magnitude);
  StripTrailingZeros(d);
  return d;
}

// Base-1e9 little-endian limbs: just enough big-integer arithmetic to expand
// a double exactly.
void MultiplySmall(std::vector<uint32_t>& limbs, uint64_t factor) {
  // Limbs stay below 10^9 and callers pass factors of at most 5^13 = 1220703125, so a product plus
  // carry is about 1.2 × 10^18 and fits in 64 bits. A larger factor needs this bound checked
  // again.
  uint64_t carry = 0;
  for (auto& limb : limbs) {
    uint64_t v = static_cast<uint64_t>(limb) * factor + carry;
    limb = static_cast<uint32_t>(v % 1000000000u);
    carry = v / 1000000000u;
  }
  // The last carry can itself reach 10^9, because it is limited by the factor and not by the limb
  // base. Hence a loop that may add two limbs.
  while (carry) {
    limbs.push_back(static_cast<uint32_t>(carry % 1000000000u));
    carry /= 1000000000u;
  }
}

// The exact decimal value of a finite, nonzero double.
Decimal ExactDecimalFromDouble(double value) {
  // Writes the value as mantissa × 2^exp2 with a 53-bit integer mantissa. For 1.5 the fraction is
  // 0.75, and removing factors of two leaves mantissa 3 and exp2 -1. Below, 3 × 5 gives 15 with
  // exponent -1, which is 1.5 again.
  int exp2 = 0;
  double fraction = std::frexp(std::fabs(value), &exp2);  // [0.5, 1)
  auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  exp2 -= 53;
  // Fewer factors of two mean fewer multiplications later. A zero mantissa would never leave this
  // loop, which is why the value must not be zero.
  while ((mantissa & 1) == 0) {
    mantissa >>= 1;
    ++exp2;
  }
  std::vector<uint32_t> limbs;
  for (uint64_t m = mantissa; m; m /= 1000000000u) limbs.push_back(static_cast<uint32_t>(m % 1000000000u));
  int64_t exp10 = 0;
  if (exp2 > 0) {
    // Shifts by at most 30 bits a round to keep the factor within what MultiplySmall can take.
    for (int left = exp2; left > 0; left -= 30) MultiplySmall(limbs, uint64_t{1} << std::min(left, 30));
  } else if (exp2 < 0) {
    // m × 2^-k = m × 5^k × 10^-k.
    constexpr uint64_t kFive13 = 1220703125;  // 5^13
    int left = -exp2;
    for (; left >= 13; left -= 13) MultiplySmall(limbs, kFive13);
    uint64_t rest = 1;
    for (; left > 0; --left) rest *= 5;
    if (rest > 1) MultiplySmall(limbs, rest);
    exp10 = exp2;
  }
  Decimal d;
  d.negative = value < 0;
  // The top limb is printed as it is, and each lower limb is padded to nine digits. Limbs {5, 1}
  // give `1000000005`; without the padding they would give `15`.
  d.digits = std::to_string(limbs.back());
  for (size_t i = limbs.size() - 1; i-- > 0;) {
    std::string part = std::to_string(limbs[i]);
    d.digits.append(9 - part.size(), '0');
    d.digits.append(part);
  }
  d.exponent = exp10;
  StripTrailingZeros(d);
  return d;
}

// Compares |a| and |b| (both nonzero).
int CompareMagnitude(const Decimal& a, const Decimal& b) {
  // The sum is the position of the decimal point, so 12.5 (digits `125`, exponent -1) has 2 and 9
  // has 1. The larger position wins without looking at digits, which holds only because there are
  // no leading zeros.
  int64_t adj_a = static_cast<int64_t>(a.digits.size()) + a.exponent;
  int64_t adj_b = static_cast<int64_t>(b.digits.size()) + b.exponent;
  if (adj_a != adj_b) return adj_a < adj_b ? -1 : 1;
  // With equal positions the digits line up from the left, so comparing them as text gives the
  // numeric order.
  size_t n = std::min(a.digits.size(), b.digits.size());
  int c = a.digits.compare(0, n, b.digits, 0, n);
  if (c != 0) return c < 0 ? -1 : 1;
  // The longer one has more (nonzero-terminated) digits below the common part.
  if (a.digits.size() == b.digits.size()) return 0;
  return a.digits.size() < b.digits.size() ? -1 : 1;
}

// Places the point by exponent: `12` with 2 gives `1200`, `25` with -3 gives `0.025`, and `12345`
// with -2 gives `123.45`.
std::string DecimalToString(const Decimal& d) {
  if (d.digits.empty()) return "0";
  std::string out;
  if (d.negative) out.push_back('-');
  auto n = static_cast<int64_t>(d.digits.size());
  if (d.exponent >= 0) {
    out.append(d.digits);
    out.append(static_cast<size_t>(d.exponent), '0');
  } else if (-d.exponent >= n) {
    out.append("0.");
    out.append(static_cast<size_t>(-d.exponent - n), '0');
    out.append(d.digits);
  } else {
    out.append(d.digits, 0, static_cast<size_t>(n + d.exponent));
    out.push_back('.');
    out.append(d.digits, static_cast<size_t>(n + d.exponent), std::string::npos);
  }
  return out;
}

double DecimalToDouble(const Decimal& d) {
  if (d.digits.empty()) return 0.0;
  int64_t adj = static_cast<int64_t>(d.digits.size()) + d.exponent;
  double sign = d.negative ? -1.0 : 1.0;
  // 10^309 exceeds the largest double; below 10^-324 rounds to zero.
  if (adj > 310) return sign * std::numeric_limits<double>::infinity();
  if (adj < -324) return sign * 0.0;
  std::string text = d.digits + "e" + std::to_string(d.exponent);
  double v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars leaves the result unset both for overflow and underflow, so the position of the
  // decimal point decides between infinity and zero.
  if (ec == std::errc::result_out_of_range) {
    v = adj > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return sign * v;
}

}  // namespace

// Values up to 9223372036854775807 become int64, and larger ones become a decimal, so an integer
// that fits int64 has one form whatever its source.
Number Number::FromUint64(uint64_t v) {
  if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return Number(static_cast<int64_t>(v));
  return Number(std::make_shared<const Decimal>(DecimalFromMagnitude(v, false)));
}

Number Number::FromDouble(double v) {
  // Integral doubles in int64 range are held as the integer (exact both ways).
  constexpr double kTwo63 = 9223372036854775808.0;
  // The upper bound is strict because 2^63 itself does not fit int64. Infinity and NaN fail the
  // first test and stay doubles, and -0.0 becomes the integer 0.
  if (std::isfinite(v) && v == std::trunc(v) && v >= -kTwo63 && v < kTwo63) {
    return Number(static_cast<int64_t>(v));
  }
  return Number(v);
}

Number Number::FromDecimal(Decimal d) {
  if (d.digits.empty()) return Number(int64_t{0});
  // The largest int64 has 19 digits, so a longer integer cannot fit. The limit also bounds the
  // loops below, whatever the exponent.
  if (d.exponent >= 0 && static_cast<int64_t>(d.digits.size()) + d.exponent <= 19) {
    uint64_t magnitude = 0;
    bool overflow = false;
    auto push = [&](unsigned digit) {
      if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
        overflow = true;
      } else {
        magnitude = magnitude * 10 + digit;
      }
    };
    for (char c : d.digits) push(static_cast<unsigned>(c - '0'));
    for (int64_t i = 0; i < d.exponent; ++i) push(0);
    constexpr uint64_t kMaxPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (!overflow && magnitude <= kMaxPositive) {
      auto v = static_cast<int64_t>(magnitude);
      return Number(d.negative ? -v : v);
    }
    // The smallest int64 has magnitude 2^63, which is one more than the largest positive value, so
    // it cannot be made by negating an int64.
    if (!overflow && d.negative && magnitude == kMaxPositive + 1) {
      return Number(std::numeric_limits<int64_t>::min());
    }
  }
  return Number(std::make_shared<const Decimal>(std::move(d)));
}

// Collects integer and fraction digits in one string and moves the point into the exponent:
// `12.50` gives `1250` with -2, then `125` with -1 after stripping.
base::Result<Number> Number::Parse(std::string_view text) {
  auto fail = [&](const char* why) {
    return base::Fail("invalid number \"" + std::string(text.substr(0, 64)) + (text.size() > 64 ? "..." : "") +
                          "\": " + why,
                      base::ErrorKind::kInvalidArgument);
  };
  size_t i = 0;
  Decimal d;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.negative = text[i++] == '-';
  auto is_digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  size_t int_start = i;
  while (is_digit(i)) ++i;
  size_t int_digits = i - int_start;
  d.digits.assign(text.substr(int_start, int_digits));
  size_t frac_digits = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    size_t frac_start = i;
    while (is_digit(i)) ++i;
    frac_digits = i - frac_start;
    d.digits.append(text.substr(frac_start, frac_digits));
  }
  if (int_digits + frac_digits == 0) return fail("no digits");
  int64_t exp = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exp_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exp_negative = text[i++] == '-';
    if (!is_digit(i)) return fail("no digits in the exponent");
    while (is_digit(i)) {
      // Saturate: anything this large fails the range check below anyway.
      if (exp < 1'000'000'000) exp = exp * 10 + (text[i] - '0');
      ++i;
    }
    if (exp_negative) exp = -exp;
  }
  if (i != text.size()) return fail("unexpected character");
  size_t first_nonzero = d.digits.find_first_not_of('0');
  // Returns before the range check, so `0e999999` is zero and not an error, and `-0` is plain 0.
  if (first_nonzero == std::string::npos) return Number(int64_t{0});
  d.digits.erase(0, first_nonzero);
  d.exponent = exp - static_cast<int64_t>(frac_digits);
  StripTrailingZeros(d);
  // The limit applies to the position of the decimal point, not the written exponent: `1e9999` has
  // position 10000 and passes, while `1e10000` is refused.
  int64_t adj = static_cast<int64_t>(d.digits.size()) + d.exponent;
  if (adj > kMaxDecimalExponent || adj < -kMaxDecimalExponent) return fail("out of range");
  return FromDecimal(std::move(d));
}

bool Number::IsInteger() const {
  if (HoldsInt64()) return true;
  if (HoldsDouble()) {
    double v = std::get<double>(rep_);
    return std::isfinite(v) && v == std::trunc(v);
  }
  // Sound because trailing zeros are stripped, so a negative exponent means a nonzero fraction
  // digit.
  return std::get<DecimalPtr>(rep_)->exponent >= 0;
}

bool Number::IsInfinite() const { return HoldsDouble() && std::isinf(std::get<double>(rep_)); }
bool Number::IsNaN() const { return HoldsDouble() && std::isnan(std::get<double>(rep_)); }

int Number::Sign() const {
  if (HoldsInt64()) {
    int64_t v = std::get<int64_t>(rep_);
    return (v > 0) - (v < 0);
  }
  if (HoldsDouble()) {
    double v = std::get<double>(rep_);
    return (v > 0) - (v < 0);
  }
  return std::get<DecimalPtr>(rep_)->negative ? -1 : 1;
}

std::optional<int64_t> Number::ToInt64() const {
  // Integral doubles and decimals in range are always held as int64.
  if (HoldsInt64()) return std::get<int64_t>(rep_);
  return std::nullopt;
}

double Number::ToDouble() const {
  if (HoldsInt64()) return static_cast<double>(std::get<int64_t>(rep_));
  if (HoldsDouble()) return std::get<double>(rep_);
  return DecimalToDouble(*std::get<DecimalPtr>(rep_));
}

std::string Number::ToString() const {
  if (HoldsInt64()) return std::to_string(std::get<int64_t>(rep_));
  if (HoldsDecimal()) return DecimalToString(*std::get<DecimalPtr>(rep_));
  double v = std::get<double>(rep_);
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  char buf[400];  // the longest fixed shortest form is ~330 characters
  // Fixed format without a precision gives the shortest digits that read back as the same double.
  // If the buffer were too small, the exact expansion is printed instead.
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (ec != std::errc()) return DecimalToString(ExactDecimalFromDouble(v));
  return std::string(buf, ptr);
}

bool Number::IsExactDouble() const {
  if (HoldsInt64()) {
    int64_t v = std::get<int64_t>(rep_);
    // The cast rounds above 2^53: 9007199254740993 becomes 9007199254740992, and converting back
    // shows the difference. The check for 2^63 must come first, because casting that double to
    // int64 is undefined.
    double d = static_cast<double>(v);
    if (d >= 9223372036854775808.0) return false;  // v rounded up to 2^63
    return static_cast<int64_t>(d) == v;
  }
  if (HoldsDouble()) return !IsNaN();
  const Decimal& dec = *std::get<DecimalPtr>(rep_);
  // digits × 10^-k with k > 0 is a binary fraction only if 5^k divides the
  // digits, so they must end in 5; and no double has more than 767
  // significant decimal digits.
  if ((dec.exponent < 0 && dec.digits.back() != '5') || dec.digits.size() > 767) return false;
  // Ending in 5 is not enough: 0.35 passes the check above, but the exact expansion of its nearest
  // double has other digits. Both sides are canonical, so equal digits and exponent mean equal
  // values.
  double d = DecimalToDouble(dec);
  if (!std::isfinite(d) || d == 0) return false;
  Decimal exact = ExactDecimalFromDouble(d);
  return exact.digits == dec.digits && exact.exponent == dec.exponent;
}

Number::Decimal Number::ToDecimal() const {
  if (HoldsInt64()) {
    int64_t v = std::get<int64_t>(rep_);
    // Negates in unsigned arithmetic, since negating the smallest int64 as a signed value would
    // overflow.
    uint64_t magnitude = v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return DecimalFromMagnitude(magnitude, v < 0);
  }
  if (HoldsDouble()) return ExactDecimalFromDouble(std::get<double>(rep_));
  return *std::get<DecimalPtr>(rep_);
}

int Number::Compare(const Number& other) const {
  bool a_nan = IsNaN();
  bool b_nan = other.IsNaN();
  if (a_nan || b_nan) return a_nan == b_nan ? 0 : (a_nan ? 1 : -1);
  if (HoldsInt64() && other.HoldsInt64()) {
    int64_t a = std::get<int64_t>(rep_);
    int64_t b = std::get<int64_t>(other.rep_);
    return (a > b) - (a < b);
  }
  if (HoldsDouble() && other.HoldsDouble()) {
    double a = std::get<double>(rep_);
    double b = std::get<double>(other.rep_);
    return (a > b) - (a < b);
  }
  // From here the forms differ or both are decimals. Signs settle many cases cheaply, and zero and
  // infinity must be handled before ToDecimal, whose expansion of a double needs a finite, nonzero
  // value.
  int sa = Sign();
  int sb = other.Sign();
  if (sa != sb) return sa < sb ? -1 : 1;
  if (sa == 0) return 0;
  bool a_inf = IsInfinite();
  bool b_inf = other.IsInfinite();
  if (a_inf || b_inf) {
    if (a_inf && b_inf) return 0;
    return a_inf ? sa : -sa;
  }
  int m = CompareMagnitude(ToDecimal(), other.ToDecimal());
  // For negative numbers the larger magnitude is the smaller value, so the result is reversed.
  return sa > 0 ? m : -m;
}

// Looser than Compare: 9007199254740993 and 9007199254740992 are equal here because both round to
// the same double.
bool Number::EqualAsFloat64(const Number& other) const {
  double a = ToDouble();
  double b = other.ToDouble();
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b;
}

bool Number::EqualByShortestText(const Number& other) const { return ToString() == other.ToString(); }

std::ostream& operator<<(std::ostream& os, const Number& n) { return os << n.ToString(); }

}  // namespace tf::tftypes
