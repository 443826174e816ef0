/*
 * Checks the text helpers against literal expected strings, mostly through tables of input and
 * wanted output. Each table streams its input into the failure message, so a broken case can be
 * told from its neighbours.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace base {
namespace {

using namespace std::chrono_literals;

TEST(Text, QuoteUsesGoEscapes) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"", R"("")"},
      {"plain", R"("plain")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"tab\tnl\ncr\r", R"("tab\tnl\ncr\r")"},
      {std::string("\x01\x7f", 2), R"("\x01\x7f")"},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"bad\xff", R"("bad\xff")"},
      {"\xc2\x85", R"("\u0085")"},
  };
  for (const auto& c : cases) EXPECT_EQ(Quote(c.in), c.want) << c.in;
}

TEST(Text, DurationsPrintLikeGo) {
  struct Case {
    std::chrono::nanoseconds in;
    std::string want;
  } cases[] = {
      {0ns, "0s"},          {2min, "2m0s"},       {15min, "15m0s"},   {1500ms, "1.5s"},
      {100ms, "100ms"},     {1h, "1h0m0s"},       {90min + 30s, "1h30m30s"},
      {1500us, "1.5ms"},    {999ns, "999ns"},     {2us, "2\u00b5s"},  {-5s, "-5s"},
      {200ms, "200ms"},     {5s, "5s"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDuration(c.in), c.want) << c.in.count();
}

// The pairs 123456 and 1234567, and 0.0001 and 0.00001, sit on either side of the two switches to
// exponent form.
TEST(Text, FloatsPrintInTheirDefaultForm) {
  struct Case {
    double in;
    std::string want;
  } cases[] = {
      {0.1, "0.1"},       {3, "3"},           {-2.5, "-2.5"},       {123456, "123456"},
      {1234567, "1.234567e+06"}, {1e21, "1e+21"}, {0.0001, "0.0001"}, {0.00001, "1e-05"},
      {0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.in), c.want) << c.in;
}

TEST(Text, SmallHelpers) {
  EXPECT_EQ(TrimSpace("  a b \n\t"), "a b");
  EXPECT_EQ(TrimSpace(" \n "), "");
  EXPECT_EQ(Join({"a", "b", "c"}, "/"), "a/b/c");
  EXPECT_EQ(Split("p/i", "/"), (std::vector<std::string>{"p", "i"}));
  // Without a separator in the input, the whole string is the single piece.
  EXPECT_EQ(Split("x", "/"), (std::vector<std::string>{"x"}));
  EXPECT_EQ(ToLower("TRACE"), "trace");
}

}  // namespace
}  // namespace base
