#include "internal/textutil/simple_fold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace textutil {
namespace {

TEST(SimpleFold, MapsEveryCasedScript) {
  struct Case {
    char32_t in;
    char32_t want;
  };
  const std::vector<Case> cases = {
      {U'A', U'a'},         {U'a', U'a'},         {U'1', U'1'},
      {0x218, 0x219},       // Ș, Latin Extended-B (Romanian)
      {0x1C4, 0x1C6},       // Ǆ
      {0x1C5, 0x1C6},       // ǅ, title case
      {0x1E9E, 0xDF},       // capital sharp s
      {0xDF, 0xDF},         // ß has only a full folding ("ss")
      {0x3A3, 0x3C3},       {0x3C2, 0x3C3},       // sigma and final sigma
      {0x212A, U'k'},       // Kelvin sign
      {0x2160, 0x2170},     // Roman numeral one
      {0x24B6, 0x24D0},     // circled A
      {0x1C90, 0x10D0},     // Georgian Mtavruli
      {0xAB70, 0x13A0},     // Cherokee folds to its capitals
      {0x10400, 0x10428},   // Deseret
      {0x130, 0x130},       // İ has only full and Turkic foldings
  };
  for (const Case& c : cases) EXPECT_EQ(SimpleFold(c.in), c.want) << std::hex << static_cast<unsigned>(c.in);
}

TEST(EqualSimpleFold, ComparesCodePointByCodePoint) {
  EXPECT_TRUE(EqualSimpleFold("Corp.Example.", "corp.example."));
  EXPECT_TRUE(EqualSimpleFold("ȘCOALĂ.example", "școală.EXAMPLE"));
  EXPECT_TRUE(EqualSimpleFold("ΣΊΣΥΦΟΣ", "σίσυφος"));
  EXPECT_FALSE(EqualSimpleFold("straße", "STRASSE"));  // a full folding only
  EXPECT_FALSE(EqualSimpleFold("abc", "abcd"));
  EXPECT_FALSE(EqualSimpleFold("abc", "abd"));
  EXPECT_TRUE(EqualSimpleFold("", ""));
  EXPECT_TRUE(EqualSimpleFold("a\xffZ", "A\xffz"));   // an invalid byte equals itself
  EXPECT_FALSE(EqualSimpleFold("a\xff", "a\xfe"));
  EXPECT_FALSE(EqualSimpleFold("a\xff", "a\xc3\xbf"));  // not the code point ÿ
}

}  // namespace
}  // namespace textutil
