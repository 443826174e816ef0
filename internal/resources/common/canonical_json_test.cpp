// The canonical JSON text and the JSON-value comparison built on it.
#include "internal/resources/common/canonical_json.h"

#include <gtest/gtest.h>

#include <string>

#include "internal/resources/common/certificate_id.h"

namespace common {
namespace {

// An input and its expected result, shared by the JSON text table and the certificate id table.
struct TextCase {
  const char* in;
  const char* want;
};

TEST(CanonicalJSON, WritesTheCanonicalForm) {
  const TextCase cases[] = {
      {R"( { "b" : 1 , "a" : [ 3, 2 , {"z":null,"y":true}] } )", R"({"a":[3,2,{"y":true,"z":null}],"b":1})"},
      {"1.0", "1"},
      {"1e2", "100"},
      {"1E+2", "100"},
      {"-0", "0"},
      {"-0.0e5", "0"},
      {"0.25", "0.25"},
      {"-3.50", "-3.5"},
      {"25e-2", "0.25"},
      {"0.000001", "0.000001"},
      {"0.0000001", "1e-7"},
      {"1.5e-7", "1.5e-7"},
      {"123456789012345678901", "123456789012345678901"},
      {"1e21", "1e+21"},
      {"12e20", "1.2e+21"},
      {"9007199254740993", "9007199254740993"},  // above 2^53: not rounded
      {"18446744073709551617", "18446744073709551617"},
      {"0.1e1", "1"},
      {"100", "100"},
      {R"("<a href='x'>&</a>")", R"("\u003ca href='x'\u003e\u0026\u003c/a\u003e")"},
      {R"("tab\tnl\ncr\rbs\bff\f\u0001\"q\\")", R"("tab\tnl\ncr\rbs\bff\f\u0001\"q\\")"},
      {"\"line\xE2\x80\xA8para\xE2\x80\xA9\"", R"("line\u2028para\u2029")"},
      {"\"caf\xC3\xA9 \\u00e9\"", "\"caf\xC3\xA9 \xC3\xA9\""},
      {R"({"\u00e9":1,"e":2,"Z":3})", "{\"Z\":3,\"e\":2,\"\xC3\xA9\":1}"},  // byte order
      {"null", "null"},
      {"[]", "[]"},
      {"{}", "{}"},
  };
  for (const auto& c : cases) {
    auto got = CanonicalJSONText(c.in);
    // Must be fatal, since the next line dereferences the result.
    ASSERT_TRUE(got.has_value()) << c.in;
    EXPECT_EQ(*got, c.want) << c.in;
  }
}

TEST(CanonicalJSON, RefusesWhatIsNotJSON) {
  // The number grammar is left to the parser: ParseLiteral alone would read 01 as 1.
  for (const char* text : {"", "{", "{\"a\":}", "01", "nul", "[1,]"}) {
    EXPECT_FALSE(CanonicalJSONText(text).has_value()) << text;
  }
}

// Member order and number spelling do not count, but array order and the difference between a
// string and a number do. The last case pairs two identical texts that do not parse, and they
// still compare as different.
TEST(CanonicalJSON, SameValueComparesDenotedValues) {
  EXPECT_TRUE(SameJSONValue(R"({"a": 1.0, "b": [1e2]})", R"({"b":[100],"a":1})"));
  EXPECT_TRUE(SameJSONValue("null", " null "));
  EXPECT_FALSE(SameJSONValue(R"({"a":[1,2]})", R"({"a":[2,1]})"));
  // Both literals round to 2^53 as doubles, so this would fail if the exact comparison went
  // through a double.
  EXPECT_FALSE(SameJSONValue("9007199254740993", "9007199254740992"));
  EXPECT_FALSE(SameJSONValue(R"({"a":"1"})", R"({"a":1})"));
  EXPECT_FALSE(SameJSONValue("{", "{"));
}

// The nested case shows rounding at every depth: 0.1000000000000000055511151231257827 and 0.1 have
// the same nearest double. 60.12345678901235 and 60.123456789012344 are close but round to
// different doubles, so they stay apart.
TEST(CanonicalJSON, SameValueAtDoublePrecisionRoundsNumbersOnly) {
  const struct {
    const char* a;
    const char* b;
    bool want;
  } cases[] = {
      {"60.123456789012345678", "60.123456789012344", true},
      {"9007199254740993", "9007199254740992", true},
      {R"({"b":[1e2,{"c":0.1000000000000000055511151231257827}],"a":1})", R"({"a":1.0,"b":[100,{"c":0.1}]})", true},
      {"60.12345678901235", "60.123456789012344", false},
      {"0.1", "0.2", false},
      {R"({"a":"1"})", R"({"a":1})", false},
      {R"([1,2])", R"([2,1])", false},
  };
  for (const auto& c : cases) {
    auto a = gen::ParseJSON(c.a);
    auto b = gen::ParseJSON(c.b);
    ASSERT_TRUE(a && b) << c.a << " / " << c.b;
    EXPECT_EQ(SameJSONValueAtDoublePrecision(*a, *b), c.want) << c.a << " / " << c.b;
  }
  // A literal beyond a double's range (the parser refuses one, a value
  // made in code may hold it) keeps its exact value.
  EXPECT_TRUE(SameJSONValueAtDoublePrecision(gen::JSONValue::Number("1e400"), gen::JSONValue::Number("10e399")));
  // Neither literal fits a double, so both keep their text and differ in the exponent instead of
  // meeting at infinity.
  EXPECT_FALSE(SameJSONValueAtDoublePrecision(gen::JSONValue::Number("1e400"), gen::JSONValue::Number("1e401")));
  // The exact comparison still tells them apart.
  EXPECT_FALSE(SameJSONValue("60.123456789012345678", "60.123456789012344"));
}

// The two conditions are tested apart: x:certificate/c-123 has the marker without the "arn:"
// prefix, and the key ARN has the prefix without the marker. Both come back whole.
TEST(CertificateID, ReferencesNameTheirIds) {
  const TextCase cases[] = {
      {"arn:velmora:acm::p-1:certificate/c-123", "c-123"},
      {"c-123", "c-123"},
      {"x:certificate/c-123", "x:certificate/c-123"},
      {"arn:velmora:acm::p-1:certificate/", ""},
      {"arn:a:certificate/b:certificate/c", "c"},
      {"arn:velmora:acm::p-1:key/k", "arn:velmora:acm::p-1:key/k"},
  };
  for (const auto& c : cases) EXPECT_EQ(CertificateIDOf(c.in), c.want) << c.in;
}

TEST(CertificateID, ConfiguredReferencesAreKeptByPosition) {
  const std::vector<std::string> configured = {"arn:velmora:acm::p:certificate/a", "b",
                                               "arn:velmora:acm::p:certificate/x"};
  // The third configured reference names x while c is answered, so the bare c is used; d has no
  // configured counterpart.
  EXPECT_EQ(KeepConfiguredCertificateRefs(configured, {"a", "b", "c", "d"}),
            (std::vector<std::string>{"arn:velmora:acm::p:certificate/a", "b", "c", "d"}));
  // Reordered ids match nothing: the match is by position only.
  EXPECT_EQ(KeepConfiguredCertificateRefs(configured, {"b", "a"}), (std::vector<std::string>{"b", "a"}));
  // The answer sets the length, so three configured references yield nothing when no id is
  // answered.
  EXPECT_TRUE(KeepConfiguredCertificateRefs(configured, {}).empty());
}

}  // namespace
}  // namespace common
