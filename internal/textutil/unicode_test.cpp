/*
 * Checks trimming and UTF-8 validation against tables of input and expected result, with most
 * weight on malformed bytes and on characters that only look like white space.
 */
#include "internal/textutil/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace textutil {
namespace {

TEST(TrimUnicodeSpace, Cases) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},           {"  a b  ", "a b"},     {"\t\n\v\f\ra\r\n", "a"},
      {"\u00a0a\u3000", "a"}, {"\u2000\u200aa\u2028\u205f", "a"}, {"\u200ba", "\u200ba"},  // zero width: no space
      {"a\u0085", "a"},   {"\xe3\x80", "\xe3\x80"},  // a cut character is no space
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(TrimUnicodeSpace(in), want) << in;
}

TEST(IsValidUTF8, Cases) {
  // The refused inputs include an overlong slash (C0 AF), the surrogate U+D800 (ED A0 80) and
  // 0x110000, one past the last code point.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},         {"abc", true},       {"h\u00e9", true},  {"\U0001F600", true}, {"\uFFFD", true},
      {"\xff", false},    {"\xc3", false},     {"\xc0\xaf", false}, {"\xed\xa0\x80", false},
      {"\xf4\x90\x80\x80", false},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(IsValidUTF8(in), want) << in;
}

}  // namespace
}  // namespace textutil
