/*
 * Drives the string validators through their public Validate, so the cases also cover the
 * conversion in the typed base. One table checks the texts and path of length, expression and
 * membership errors, along with null, unknown, a pattern that does not compile and a value that is
 * no string. A second test checks the edges of one longer pattern by pass or fail alone.
 */
#include "framework/validator/string_validators.h"

#include <gtest/gtest.h>

namespace tf::validator {
namespace {

struct Case {
  const char* name;
  ValidatorPtr validator;
  tftypes::Value value;
  std::string summary;  // empty: passes
  // Left empty on a failing case, it is not compared; summary, count and path still are.
  std::string detail;
};

// Starts from a new Response on each call, so diagnostics of one case cannot count towards the
// next.
Response CheckStringValidators(const Validator& v, const tftypes::Value& value, const char* attribute = "display_name") {
  Request req{.path = tftypes::AttributePath().WithAttributeName(attribute), .config_value = value};
  Response resp;
  v.Validate(base::Context::Background(), req, resp);
  return resp;
}

tftypes::Value S(std::string s) { return tftypes::Value::String(std::move(s)); }

TEST(StringValidators, TextsAndEdges) {
  const Case cases[] = {
      {"between refuses empty", StringLengthBetween(1, 100), S(""), "Invalid Attribute Value Length",
       "Attribute display_name string length must be between 1 and 100, got: 0"},
      {"between accepts 100 bytes", StringLengthBetween(1, 100), S(std::string(100, 'a')), "", ""},
      {"length counts bytes", StringLengthBetween(1, 100), S([] {
         std::string s;
         // Each round appends one two-byte UTF-8 character, so the string has 60 characters but
         // 120 bytes: under the limit of 100 by the first count, over it by the second.
         for (int i = 0; i < 60; ++i) s += "\xc3\xa9";
         return s;
       }()),
       "Invalid Attribute Value Length", "Attribute display_name string length must be between 1 and 100, got: 120"},
      {"at most", StringLengthAtMost(3), S("abcd"), "Invalid Attribute Value Length",
       "Attribute display_name string length must be at most 3, got: 4"},
      {"at least", StringLengthAtLeast(2), S("a"), "Invalid Attribute Value Length",
       "Attribute display_name string length must be at least 2, got: 1"},
      {"regex default text", StringRegexMatches("^p-[a-z0-9-]+$"), S("P-x"), "Invalid Attribute Value Match",
       "Attribute display_name value must match regular expression '^p-[a-z0-9-]+$', got: P-x"},
      {"regex custom message", StringRegexMatches("^[a-z]+$", "must be lower-case letters"), S("A"),
       "Invalid Attribute Value Match", "Attribute display_name must be lower-case letters, got: A"},
      {"regex is RE2 and unanchored", StringRegexMatches("[0-9]{2}"), S("ab12"), "", ""},
      {"one of", StringOneOf({"a", "b\"c"}), S("A"), "Invalid Attribute Value Match",
       "Attribute display_name value must be one of: [\"a\" \"b\\\"c\"], got: \"A\""},
      {"one of passes", StringOneOf({"a", "b"}), S("b"), "", ""},
      {"one of folds case", StringOneOfCaseInsensitive({"private", "public"}), S("PUBLIC"), "", ""},
      {"none of", StringNoneOf({"root"}), S("root"), "Invalid Attribute Value Match",
       "Attribute display_name value must be none of: [\"root\"], got: \"root\""},
      {"none of folds case", StringNoneOfCaseInsensitive({"root"}), S("Root"), "Invalid Attribute Value Match",
       "Attribute display_name value must be none of: [\"root\"], got: \"Root\""},
      {"null skipped", StringLengthBetween(1, 2), tftypes::Value::Null(tftypes::Type::String()), "", ""},
      {"unknown skipped", StringRegexMatches("^x$"), tftypes::Value::Unknown(tftypes::Type::String()), "", ""},
      {"bad pattern", StringRegexMatches("("), S("x"), "Invalid Regular Expression", ""},
      {"wrong kind", StringLengthAtLeast(1), tftypes::Value::Bool(true), "Invalid Validator for Attribute", ""},
  };
  for (const auto& c : cases) {
    Response resp = CheckStringValidators(*c.validator, c.value);
    if (c.summary.empty()) {
      // The streamed text is evaluated only when the expectation fails, so the first diagnostic is
      // read only if there is one.
      EXPECT_TRUE(resp.diagnostics.empty()) << c.name << ": " << resp.diagnostics[0].detail;
      continue;
    }
    // Has to be an ASSERT, because the checks below index the first entry.
    ASSERT_EQ(resp.diagnostics.size(), 1u) << c.name;
    EXPECT_EQ(resp.diagnostics[0].summary, c.summary) << c.name;
    if (!c.detail.empty()) {
      EXPECT_EQ(resp.diagnostics[0].detail, c.detail) << c.name;
    }
    // Covers the uncompilable pattern and the wrong kind too, whose errors are added by other code
    // than the standard texts.
    EXPECT_EQ(resp.diagnostics[0].path, tftypes::AttributePath().WithAttributeName("display_name")) << c.name;
  }
}

TEST(StringValidators, ResourceNamePattern) {
  // The first and last classes take one character each and the middle one 1 to 38, so names of 3
  // to 40 characters can match.
  auto v = StringRegexMatches("^[a-z][a-z0-9-]{1,38}[a-z0-9]$");
  // The shortest and the longest match: 3 characters, and 1 + 39 = 40.
  for (const std::string& ok : std::vector<std::string>{"abc", "a" + std::string(39, 'b')}) {
    EXPECT_TRUE(CheckStringValidators(*v, S(ok)).diagnostics.empty()) << ok;
  }
  // In turn: 2 characters, one too few; 1 + 40 = 41, one too many; a leading digit; a trailing
  // hyphen.
  for (const std::string& bad : std::vector<std::string>{"ab", "a" + std::string(40, 'b'), "1ab", "abc-"}) {
    EXPECT_TRUE(CheckStringValidators(*v, S(bad)).diagnostics.HasError()) << bad;
  }
}

}  // namespace
}  // namespace tf::validator
