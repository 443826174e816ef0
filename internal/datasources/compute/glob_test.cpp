/*
 * Checks the pattern language with tables: well-formed patterns with the match they should give,
 * malformed patterns crossed with several names, and strings that do or do not count as globs. A
 * syntax error and a plain mismatch are kept apart throughout, since GlobMatch reports the first
 * as an error and the second as false.
 */
#include "internal/datasources/compute/glob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace compute {
namespace {

TEST(GlobMatch, MatchesAsShellPatterns) {
  struct Case {
    std::string pattern;
    std::string name;
    bool want;
  };
  // "w?b-*" against "wéb-1" shows that "?" takes a code point, as "é" is two bytes in UTF-8.
  const std::vector<Case> cases = {
      {"web-1", "web-1", true},       {"web-1", "web-10", false},   {"web-*", "web-1", true},
      {"web-*", "web-", true},        {"web-*", "web/1", false},    {"*", "a/b", false},
      {"Web-*", "web-1", false},      {"web-?", "web-1", true},     {"web-?", "web-12", false},
      {"web-?", "web-/", false},      {"w?b-*", "wéb-1", true},     {"web-[0-9]", "web-7", true},
      {"web-[0-9]", "web-x", false},  {"web-[^0-9]", "web-x", true}, {"web-[^0-9]", "web-7", false},
      {"[a-c]x", "bx", true},         {"web-\\*", "web-*", true},
      {"web-\\*", "web-1", false},    {"*-*-1", "a-b-1", true},     {"*-*-1", "a-b-2", false},
      {"[\\]]", "]", true},           {"", "", true},               {"", "a", false},
  };
  for (const Case& c : cases) {
    auto got = GlobMatch(c.pattern, c.name);
    // Has to stop the test here, because the next line dereferences the result.
    ASSERT_TRUE(got) << c.pattern << ": " << got.error().Text();
    EXPECT_EQ(*got, c.want) << c.pattern << " ~ " << c.name;
  }
}

TEST(GlobMatch, MalformedPatternsFailWhateverTheName) {
  // "x*[" differs from "web-1" at the first character and must still report the syntax error.
  for (const std::string pattern : {"[", "web-[", "[]", "[a-]", "[-a]", "web\\", "[a", "x*[", "[^", "[ab-]"}) {
    for (const std::string name : {"", "web-1", "x"}) {
      auto got = GlobMatch(pattern, name);
      ASSERT_FALSE(got) << pattern << " ~ " << name;
      EXPECT_EQ(got.error().Text(), "syntax error in pattern");
    }
  }
}

TEST(GlobMatch, TellsGlobsFromExactNames) {
  EXPECT_FALSE(HasGlobMeta("web-1"));
  EXPECT_FALSE(HasGlobMeta("web\\1"));
  for (const char* p : {"web-*", "web-?", "web-[1]", "["}) EXPECT_TRUE(HasGlobMeta(p)) << p;
}

}  // namespace
}  // namespace compute
