#include "internal/textutil/casefold.h"

#include <gtest/gtest.h>

namespace textutil {
namespace {

TEST(CaseFold, EqualFoldTable) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"Example.COM", "example.com", true},
      {"example.com", "example.org", false},
      {"*.Example.com", "*.example.com", true},
      {"MÜNCHEN.de", "münchen.de", true},
      {"ΑΘΗΝΑ.gr", "αθηνα.gr", true},
      {"ΣΟΦΟΣ", "σοφος", true},          // capital sigma and final sigma fold alike
      {"МОСКВА.рф", "москва.рф", true},
      {"\u212Aelvin", "kelvin", true},    // Kelvin sign folds to k
      {"straße", "STRASSE", false},       // simple folding never maps one letter to two
      {"ŁÓDŹ", "łódź", true},
      {"İstanbul", "istanbul", false},    // dotted capital I has no simple fold to i
      {"ｅｘａｍｐｌｅ", "ＥＸＡＭＰＬＥ", true},
      {"a\xFF", "A\xFF", true},           // invalid bytes compare as themselves
      {"a\xFF", "a\xFE", false},
      {"", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EqualFold(c.a, c.b), c.equal) << c.a << " vs " << c.b;
  }
}

TEST(CaseFold, FoldCaseLowersAndKeepsLength) {
  EXPECT_EQ(FoldCase("WWW.Example.COM"), "www.example.com");
  EXPECT_EQ(FoldCase("ÀÉÎÕÜ"), "àéîõü");
  EXPECT_EQ(FoldCase("×"), "×");  // the multiplication sign sits among capitals but is no letter
}

}  // namespace
}  // namespace textutil
