/*
 * Checks the number type: parsing decimal text, converting from and to machine types, several
 * kinds of equality, and ordering. Most numbers come from the helper P, which reports a failed
 * parse as a test failure, and are compared with numbers built by FromDouble, FromInt64 or
 * FromUint64. The cases rest on one rule: decimal text means exactly what is written, while a
 * double means its exact binary value. Many inputs sit near 2^53, above which doubles skip
 * integers, and at the ends of int64, where a number stops fitting ToInt64.
 */
#include "framework/tftypes/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tf::tftypes {
namespace {

// Parses text that the test expects to be valid. EXPECT does not stop the test, so after a failure
// the caller goes on with a default Number, which is zero, and may report further mismatches.
Number P(std::string_view text) {
  auto n = Number::Parse(text);
  EXPECT_TRUE(n) << text << ": " << (n ? "" : n.error().Text());
  return n ? *n : Number();
}

struct ParseCase {
  const char* text;
  const char* canonical;
  // Expected answer of both HoldsInt64 and ToInt64, so it is false for fractions and also for
  // integers out of range, such as 9223372036854775808.
  bool int64;
};

TEST(Number, ParseNormalisesToCanonicalDecimal) {
  // A zero keeps no sign or exponent, so 0e999999999999 is accepted although 1e99999 is refused in
  // the next test. Trailing zeros go too: -12.3400 becomes -12.34, and 1.000 becomes an int64.
  const ParseCase cases[] = {
      {"1", "1", true},
      {"1.0", "1", true},
      {"1.000", "1", true},
      {"-0", "0", true},
      {"0.0", "0", true},
      {"0e999999999999", "0", true},
      {"007", "7", true},
      {"+3", "3", true},
      {"1e3", "1000", true},
      {"1E+2", "100", true},
      {"2.5e-3", "0.0025", false},
      {"0.1", "0.1", false},
      {"0.10", "0.1", false},
      {".5", "0.5", false},
      {"5.", "5", true},
      {"-12.3400", "-12.34", false},
      {"0.12345678901234567891", "0.12345678901234567891", false},
      {"9007199254740993", "9007199254740993", true},
      {"9223372036854775807", "9223372036854775807", true},
      {"-9223372036854775808", "-9223372036854775808", true},
      {"9223372036854775808", "9223372036854775808", false},
      {"-9223372036854775809", "-9223372036854775809", false},
      {"18446744073709551615", "18446744073709551615", false},
      {"123456789012345678901234567890", "123456789012345678901234567890", false},
      {"1e25", "10000000000000000000000000", false},
      {"-1.5e-10", "-0.00000000015", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Number n = P(c.text);
    EXPECT_EQ(n.ToString(), c.canonical);
    EXPECT_EQ(n.HoldsInt64(), c.int64);
    EXPECT_EQ(n.ToInt64().has_value(), c.int64);
    // The canonical text parses back to the same number.
    EXPECT_EQ(P(n.ToString()), n);
  }
}

TEST(Number, ParseRefusesGarbage) {
  // 1e99999 and 1e-99999 are well formed but their exponents are out of bounds; 1e400, used
  // further down, is still accepted. The last entry is a digit outside ASCII.
  const char* bad[] = {"", "-", "+", ".", "abc", "1e", "1e+", "0x10", "inf", "Inf", "+Inf", "NaN", "nan", " 1",
                       "1 ", "1.2.3", "--1", "1_000", "1e99999", "1e-99999", "١"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    auto n = Number::Parse(text);
    EXPECT_FALSE(n);
    // EXPECT_FALSE lets the test continue, and error() may be read only when there is no value.
    if (!n) {
      EXPECT_EQ(n.error().Kind(), base::ErrorKind::kInvalidArgument);
    }
  }
}

TEST(Number, FromDoubleKeepsDoublesAndNormalisesIntegers) {
  EXPECT_TRUE(Number::FromDouble(1.0).HoldsInt64());
  EXPECT_EQ(Number::FromDouble(1.0).ToInt64(), 1);
  EXPECT_EQ(Number::FromDouble(-0.0).ToString(), "0");
  EXPECT_TRUE(Number::FromDouble(0.5).HoldsDouble());
  EXPECT_EQ(Number::FromDouble(0.5).ToString(), "0.5");
  EXPECT_EQ(Number::FromDouble(0.1).ToString(), "0.1");
  EXPECT_EQ(Number::FromDouble(-2.75).ToString(), "-2.75");
  // 1e20 is beyond int64, whose maximum is about 9.2e18, and must still print in full digits with
  // no exponent.
  EXPECT_EQ(Number::FromDouble(1e20).ToString(), "100000000000000000000");
  EXPECT_EQ(Number::FromDouble(1.5e-7).ToString(), "0.00000015");
  EXPECT_EQ(Number::FromDouble(std::numeric_limits<double>::infinity()).ToString(), "+Inf");
  EXPECT_EQ(Number::FromDouble(-std::numeric_limits<double>::infinity()).ToString(), "-Inf");
  EXPECT_TRUE(Number::FromDouble(std::nan("")).IsNaN());
  double tiny = std::numeric_limits<double>::denorm_min();
  Number t = Number::FromDouble(tiny);
  // The smallest subnormal, about 4.9e-324, must survive the trip through plain decimal text and
  // back without losing its value.
  EXPECT_EQ(P(t.ToString()).ToDouble(), tiny);
  EXPECT_TRUE(t.IsExactDouble());
  EXPECT_EQ(Number::FromDouble(std::numeric_limits<double>::max()).ToDouble(), std::numeric_limits<double>::max());
}

TEST(Number, FromUint64) {
  EXPECT_EQ(Number::FromUint64(5).ToInt64(), 5);
  Number max = Number::FromUint64(std::numeric_limits<uint64_t>::max());
  // 2^64 - 1 is an integer that int64 cannot hold, so ToInt64 is empty while IsInteger stays true.
  EXPECT_FALSE(max.ToInt64());
  EXPECT_EQ(max.ToString(), "18446744073709551615");
  EXPECT_TRUE(max.IsInteger());
  EXPECT_EQ(max, P("18446744073709551615"));
}

TEST(Number, EqualityIsExactNumericValue) {
  EXPECT_EQ(Number::FromInt64(1), Number::FromDouble(1.0));
  EXPECT_EQ(Number::FromInt64(1), P("1.000"));
  EXPECT_EQ(P("1e2"), P("100.0"));
  EXPECT_NE(P("9007199254740993"), P("9007199254740992"));
  // 2^53 + 1 has no double of its own and would round to 2^53, so a comparison made through
  // doubles would wrongly call these equal.
  EXPECT_NE(P("9007199254740993"), Number::FromDouble(9007199254740992.0));
  EXPECT_EQ(P("9007199254740992"), Number::FromDouble(9007199254740992.0));
  // The double nearest 0.1 is 0.1000000000000000055511151231257827021181583404541015625.
  EXPECT_NE(Number::FromDouble(0.1), P("0.1"));
  EXPECT_EQ(Number::FromDouble(0.1), P("0.1000000000000000055511151231257827021181583404541015625"));
  EXPECT_EQ(Number::FromDouble(0.5), P("0.5"));
  // 1e20 is 2^20 * 5^20, and 5^20 is below 2^53, so the double holds it exactly.
  EXPECT_EQ(Number::FromDouble(1e20), P("1e20"));
  EXPECT_NE(P("0.12345678901234567891"), Number::FromDouble(0.12345678901234567891));
}

TEST(Number, EqualAsFloat64AndByShortestText) {
  Number long_decimal = P("0.12345678901234567891");
  Number through_double = Number::FromDouble(long_decimal.ToDouble());
  EXPECT_TRUE(long_decimal.EqualAsFloat64(through_double));
  // A double needs at most 17 significant digits to be identified, so its shortest text cannot
  // match the 20 digits of the original decimal.
  EXPECT_FALSE(long_decimal.EqualByShortestText(through_double));

  EXPECT_TRUE(Number::FromDouble(0.1).EqualAsFloat64(P("0.1")));
  EXPECT_TRUE(Number::FromDouble(0.1).EqualByShortestText(P("0.1")));
  EXPECT_TRUE(Number::FromInt64(1).EqualByShortestText(P("1.0")));
  EXPECT_FALSE(P("9007199254740993").EqualByShortestText(Number::FromDouble(9007199254740992.0)));
  // 2^53 + 1 rounds to 2^53 as a float64.
  EXPECT_TRUE(P("9007199254740993").EqualAsFloat64(P("9007199254740992")));
  EXPECT_FALSE(P("0.1").EqualAsFloat64(P("0.2")));
}

TEST(Number, IsExactDouble) {
  EXPECT_TRUE(P("0.5").IsExactDouble());
  EXPECT_TRUE(P("-1.25").IsExactDouble());
  EXPECT_FALSE(P("0.1").IsExactDouble());
  EXPECT_FALSE(P("0.12345678901234567891").IsExactDouble());
  EXPECT_TRUE(P("9007199254740992").IsExactDouble());
  EXPECT_FALSE(P("9007199254740993").IsExactDouble());
  // The int64 maximum, 2^63 - 1, needs 63 significant bits and a double has 53. The minimum,
  // -2^63, is a power of two and fits.
  EXPECT_FALSE(Number::FromInt64(std::numeric_limits<int64_t>::max()).IsExactDouble());
  EXPECT_TRUE(Number::FromInt64(std::numeric_limits<int64_t>::min()).IsExactDouble());
  EXPECT_TRUE(P("18446744073709551616").IsExactDouble());  // 2^64
  EXPECT_FALSE(P("18446744073709551615").IsExactDouble());
  EXPECT_FALSE(P("1e400").IsExactDouble());
  EXPECT_TRUE(Number::FromDouble(0.1).IsExactDouble());
}

TEST(Number, ToDouble) {
  EXPECT_EQ(P("0.1").ToDouble(), 0.1);
  EXPECT_EQ(P("-2.5e-3").ToDouble(), -2.5e-3);
  // Out of range magnitudes follow float64 rounding: too large gives an infinity of the same sign,
  // too small gives zero.
  EXPECT_EQ(P("1e400").ToDouble(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(P("-1e400").ToDouble(), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(P("1e-400").ToDouble(), 0.0);
  EXPECT_EQ(P("18446744073709551615").ToDouble(), 18446744073709551616.0);
  EXPECT_EQ(Number::FromInt64(-7).ToDouble(), -7.0);
}

TEST(Number, IsIntegerAndToInt64) {
  EXPECT_TRUE(P("12").IsInteger());
  EXPECT_FALSE(P("1.5").IsInteger());
  EXPECT_FALSE(P("1.5").ToInt64());
  EXPECT_TRUE(P("1e30").IsInteger());
  EXPECT_FALSE(P("1e30").ToInt64());
  EXPECT_FALSE(Number::FromDouble(0.25).IsInteger());
  // A double this large has no fractional bits left, so it counts as an integer although it is far
  // outside int64.
  EXPECT_TRUE(Number::FromDouble(1e300).IsInteger());
  EXPECT_FALSE(Number::FromDouble(std::numeric_limits<double>::infinity()).IsInteger());
}

// Neighbours in the list differ by as little as possible across representations: decimal 0.1 comes
// just before the double nearest 0.1, which is slightly larger. NaN has a fixed place after +Inf.
TEST(Number, CompareIsATotalOrder) {
  const double inf = std::numeric_limits<double>::infinity();
  // Strictly increasing.
  const std::vector<Number> sorted = {
      Number::FromDouble(-inf),
      P("-1e30"),
      Number::FromDouble(-1e20),
      P("-9223372036854775809"),
      Number::FromInt64(std::numeric_limits<int64_t>::min()),
      P("-1.5"),
      Number::FromInt64(-1),
      P("-0.1"),
      Number(),
      P("1e-300"),
      P("0.1"),
      Number::FromDouble(0.1),
      P("0.12345678901234567891"),
      Number::FromDouble(0.5),
      Number::FromInt64(1),
      P("9007199254740993"),
      Number::FromInt64(std::numeric_limits<int64_t>::max()),
      P("9223372036854775808"),
      Number::FromDouble(1e20),
      P("100000000000000000001"),
      Number::FromDouble(inf),
      Number::FromDouble(std::nan("")),
  };
  for (size_t i = 0; i < sorted.size(); ++i) {
    for (size_t j = 0; j < sorted.size(); ++j) {
      // Compare must return exactly -1, 0 or 1: i = 2 and j = 5 give 0 - 1 = -1. Running over both
      // orders and i == j also checks symmetry, and that NaN compares equal to itself.
      int want = (i > j) - (i < j);
      EXPECT_EQ(sorted[i].Compare(sorted[j]), want)
          << sorted[i].ToString() << " vs " << sorted[j].ToString();
    }
  }
}

TEST(Number, SignAndSpecials) {
  EXPECT_EQ(P("-0.5").Sign(), -1);
  EXPECT_EQ(Number().Sign(), 0);
  EXPECT_EQ(P("1e30").Sign(), 1);
  EXPECT_TRUE(Number::FromDouble(std::numeric_limits<double>::infinity()).IsInfinite());
  EXPECT_TRUE(Number::FromDouble(std::numeric_limits<double>::infinity()).IsExactDouble());
  EXPECT_FALSE(P("1").IsInfinite());
}

}  // namespace
}  // namespace tf::tftypes
