/*
 * Checks the JSON codec in both directions: a Value and a Type go through EncodeJSON, and text and
 * a Type go through DecodeJSON. The tables drive most of it, each case running under SCOPED_TRACE
 * so a failure names its row. Success cases compare whole values or exact text, while failure
 * cases look for a fragment of the error message. The remaining tests cover the upgrade options,
 * deep nesting, invalid UTF-8 and values that JSON cannot carry.
 */
#include "framework/tftypes/json.h"

#include <gtest/gtest.h>

#include <limits>

#include "framework/tftypes/testing_types.h"

namespace tf::tftypes {
namespace {

Value StrJson(std::string s) { return Value::String(std::move(s)); }
// The parse result is dereferenced unchecked, so `text` must be a valid number.
Value NumJson(std::string_view text) { return Value::Number(*Number::Parse(text)); }

// `json` is both the exact text the encoder must produce and the input for the decoder, so it has
// to be in the encoder's own form: no spaces, sorted keys, and `value` before `type` in a dynamic
// wrapper.
struct RoundTripCaseJson {
  const char* name;
  Type type;
  Value value;
  std::string json;
};

TEST(Json, RoundTripsEveryKind) {
  Type ab = Type::Object({{"a", Type::String()}, {"b", Type::Number()}});
  Type dyn_obj = Type::Object({{"d", Type::Dynamic()}});
  Type tuple = Type::Tuple({Type::String(), Type::Bool()});
  // The numbers sit where a double would lose digits: 9007199254740993 is the first positive
  // integer a double cannot hold, and 18446744073709551616 is one past the largest uint64. The set
  // is built as b, a and must come out sorted, and the object built without `b` must still write
  // it as null.
  const RoundTripCaseJson cases[] = {
      {"string", Type::String(), StrJson("a\"b\\\n\t\x01"), R"("a\"b\\\n\t\u0001")"},
      {"utf-8 string", Type::String(), StrJson("\xc3\xa9\xf0\x9f\x98\x80"), "\"\xc3\xa9\xf0\x9f\x98\x80\""},
      {"2^53+1", Type::Number(), NumJson("9007199254740993"), "9007199254740993"},
      {"long decimal", Type::Number(), NumJson("0.12345678901234567891"), "0.12345678901234567891"},
      {"2^64", Type::Number(), NumJson("18446744073709551616"), "18446744073709551616"},
      {"negative fraction", Type::Number(), NumJson("-1.5"), "-1.5"},
      {"bool", Type::Bool(), Value::Bool(true), "true"},
      {"null", Type::String(), Value::Null(Type::String()), "null"},
      {"list", Type::List(Type::Number()), Value::List(Type::Number(), {NumJson("1"), NumJson("2")}), "[1,2]"},
      {"set", Type::Set(Type::String()), Value::Set(Type::String(), {StrJson("b"), StrJson("a")}), R"(["a","b"])"},
      {"map", Type::Map(Type::String()), Value::Map(Type::String(), {{"k", StrJson("v")}}), R"({"k":"v"})"},
      {"object", ab, Value::Object(ab, {{"a", StrJson("x")}}), R"({"a":"x","b":null})"},
      {"tuple", tuple, Value::Tuple(tuple, {StrJson("x"), Value::Bool(false)}), R"(["x",false])"},
      {"dynamic", Type::Dynamic(), StrJson("x"), R"({"value":"x","type":"string"})"},
      {"dynamic null of unknown type", Type::Dynamic(), Value::Null(Type::Dynamic()), "null"},
      {"dynamic typed null", Type::Dynamic(), Value::Null(Type::String()), R"({"value":null,"type":"string"})"},
      {"object with dynamic", dyn_obj, Value::Object(dyn_obj, {{"d", Value::List(Type::Number(), {NumJson("1")})}}),
       R"({"d":{"value":[1],"type":["list","number"]}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto encoded = EncodeJSON(c.value, c.type);
    // ASSERT rather than EXPECT, because the next line dereferences the result.
    ASSERT_TRUE(encoded) << encoded.error().Text();
    EXPECT_EQ(*encoded, c.json);
    // Decodes the literal from the table, not `*encoded`, so this half does not depend on what the
    // encoder produced.
    auto back = DecodeJSON(c.json, c.type);
    ASSERT_TRUE(back) << back.error().Text();
    EXPECT_EQ(*back, c.value) << back->ToDebugString();
  }
}

TEST(Json, DoublesTravelAsTheirShortestText) {
  // JSON has no float64: the double 0.1 goes out as "0.1" and comes back as
  // the decimal 0.1, which the CLIs consider equal.
  Value d = Value::Number(Number::FromDouble(0.1));
  EXPECT_EQ(*EncodeJSON(d, Type::Number()), "0.1");
  auto back = DecodeJSON("0.1", Type::Number());
  ASSERT_TRUE(back);
  // The result is compared with the decimal 0.1 and not with `d`: the nearest double to 0.1 is
  // slightly larger than 0.1, so the two agree only through their shortest text.
  EXPECT_EQ(*back, NumJson("0.1"));
  EXPECT_TRUE(back->AsNumber().EqualByShortestText(d.AsNumber()));
}

TEST(Json, SampleResourceRoundTrips) {
  Type t = testing::SampleResourceType();
  Value v = testing::SampleResourceValue();
  auto json = EncodeJSON(v, t);
  ASSERT_TRUE(json) << json.error().Text();
  auto back = DecodeJSON(*json, t);
  ASSERT_TRUE(back) << back.error().Text();
  EXPECT_EQ(*back, v);
  // Encoding the decoded value again must give identical text, which shows that the round trip is
  // stable as well as equal.
  EXPECT_EQ(*EncodeJSON(*back, t), *json);
}

struct DecodeCaseJson {
  const char* name;
  Type type;
  std::string json;
  Value want;
};

TEST(Json, DecodesWhatTheCLIsAccept) {
  // The second argument marks `b` as optional, which is what lets the "optional attribute missing"
  // row leave it out. The same omission is an error for the plain object type in
  // RefusesMalformedInput.
  Type opt = Type::Object({{"a", Type::String()}, {"b", Type::Number()}}, {"b"});
  const DecodeCaseJson cases[] = {
      {"exponent", Type::Number(), "1e3", NumJson("1000")},
      {"huge exponent fraction", Type::Number(), "1.5E-10", NumJson("0.00000000015")},
      {"number in a string", Type::Number(), R"("12.5")", NumJson("12.5")},
      {"big integer in a string", Type::Number(), R"("9007199254740993")", NumJson("9007199254740993")},
      {"bool in a string", Type::Bool(), R"("false")", Value::Bool(false)},
      {"number for a string", Type::String(), "5.10", StrJson("5.10")},
      {"bool for a string", Type::String(), "true", StrJson("true")},
      {"whitespace", Type::List(Type::Bool()), " [ true ,\n\tfalse ] ",
       Value::List(Type::Bool(), {Value::Bool(true), Value::Bool(false)})},
      {"dynamic with type first", Type::Dynamic(), R"({"type":"number","value":2})", NumJson("2")},
      {"escapes", Type::String(), R"("\u00e9\/\b\f\r")", StrJson("\xc3\xa9/\b\f\r")},
      {"surrogate pair", Type::String(), R"("\ud83d\ude00")", StrJson("\xf0\x9f\x98\x80")},
      {"lone surrogate", Type::String(), R"("\ud83dx")", StrJson("\xef\xbf\xbdx")},
      {"optional attribute missing", opt, R"({"a":"x"})", Value::Object(opt, {{"a", StrJson("x")}})},
      {"set duplicates collapse", Type::Set(Type::Number()), "[1,1.0,2]",
       Value::Set(Type::Number(), {NumJson("1"), NumJson("2")})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = DecodeJSON(c.json, c.type);
    ASSERT_TRUE(got) << got.error().Text();
    EXPECT_EQ(*got, c.want) << got->ToDebugString();
  }
}

TEST(Json, UpgradeOptionsDropRemovedAndNullAddedAttributes) {
  Type nested = Type::Object({{"keep", Type::String()}, {"new", Type::Bool()}});
  Type t = Type::Object({{"id", Type::String()}, {"added", Type::Number()}, {"block", Type::List(nested)}});
  // The text differs from the type both ways and at both levels: `removed` and `old` are unknown
  // to the type, `added` and `new` are absent from the text. Either option alone therefore still
  // fails, and only the two together succeed.
  const std::string raw =
      R"({"id":"x","removed":"gone","block":[{"keep":"k","old":1}]})";
  EXPECT_FALSE(DecodeJSON(raw, t));
  EXPECT_FALSE(DecodeJSON(raw, t, {.ignore_unknown_attributes = true}));
  EXPECT_FALSE(DecodeJSON(raw, t, {.missing_as_null = true}));
  auto got = DecodeJSON(raw, t, {.ignore_unknown_attributes = true, .missing_as_null = true});
  ASSERT_TRUE(got) << got.error().Text();
  EXPECT_EQ(got->Attribute("id"), StrJson("x"));
  EXPECT_EQ(got->Attribute("added"), Value::Null(Type::Number()));
  const Value& block0 = got->Attribute("block").Elements().at(0);
  EXPECT_EQ(block0.Attribute("keep"), StrJson("k"));
  EXPECT_EQ(block0.Attribute("new"), Value::Null(Type::Bool()));
  // Exactly two attributes shows that `old` was dropped inside the nested block too, so the
  // options reach below the top level.
  EXPECT_EQ(block0.Attributes().size(), 2u);
}

// `want` is a fragment of the error text, not the whole message.
struct ErrorCaseJson {
  const char* name;
  Type type;
  std::string json;
  const char* want;
};

TEST(Json, RefusesMalformedInput) {
  Type ab = Type::Object({{"a", Type::String()}, {"b", Type::Number()}});
  Type nested = Type::Object({{"x", Type::Object({{"y", Type::List(Type::Number())}})}});
  // Strings holding numbers are accepted for a number type, so "z" fails as an invalid number and
  // not as a wrong kind; its path x.y[1] counts elements from zero. 1e100000 is well-formed JSON
  // that is refused for its size alone.
  const ErrorCaseJson cases[] = {
      {"missing attribute", ab, R"({"a":"x"})", "missing attribute \"b\""},
      {"extra attribute", ab, R"({"a":"x","b":1,"c":2})", "unsupported attribute \"c\""},
      {"duplicate attribute", ab, R"({"a":"x","a":"y","b":1})", "duplicate attribute \"a\""},
      {"duplicate map key", Type::Map(Type::Number()), R"({"k":1,"k":2})", "duplicate map key"},
      {"short tuple", Type::Tuple({Type::String(), Type::Bool()}), R"(["x"])", "tuple of 2"},
      {"path in the error", nested, R"({"x":{"y":[1,"z"]}})", "x.y[1]: invalid number"},
      {"wrong kind", ab, "[]", "expected object, got JSON array"},
      {"bool from a word", Type::Bool(), R"("yes")", "expected bool"},
      {"list from object", Type::List(Type::String()), "{}", "expected list of string"},
      {"dynamic without type", Type::Dynamic(), R"({"value":1})", "needs both"},
      {"dynamic bad type", Type::Dynamic(), R"({"value":1,"type":"int"})", "invalid type JSON"},
      {"dynamic extra key", Type::Dynamic(), R"({"value":1,"type":"number","x":1})", "unexpected key"},
      {"trailing comma", Type::List(Type::Number()), "[1,]", "invalid JSON"},
      {"leading zero", Type::Number(), "01", "invalid JSON"},
      {"single quotes", Type::String(), "'x'", "invalid JSON"},
      {"trailing data", Type::String(), R"("x" "y")", "after the top-level value"},
      {"empty", Type::String(), "", "unexpected end"},
      {"unterminated", Type::String(), R"("abc)", "unterminated"},
      {"raw control character", Type::String(), "\"a\nb\"", "control character"},
      {"bad escape", Type::String(), R"("\x")", "invalid escape"},
      {"NaN literal", Type::Number(), "NaN", "invalid JSON"},
      {"number out of range", Type::Number(), "1e100000", "out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = DecodeJSON(c.json, c.type);
    ASSERT_FALSE(got) << got->ToDebugString();
    EXPECT_NE(got.error().Text().find(c.want), std::string::npos) << got.error().Text();
    EXPECT_EQ(got.error().Kind(), base::ErrorKind::kInvalidArgument);
  }
}

TEST(Json, RefusesDeepNesting) {
  // A decoder that recursed once for each bracket without a limit could exhaust the stack here;
  // the test wants an ordinary error instead.
  std::string deep(100000, '[');
  EXPECT_FALSE(DecodeJSON(deep, Type::Dynamic()));
  std::string dyn;
  // Each round opens one more dynamic wrapper, and the later loop closes them all, so the text is
  // balanced and the depth is the only thing left to object to. That is why the message is checked
  // here and not for the brackets above.
  for (int i = 0; i < 1000; ++i) dyn += R"({"type":"dynamic","value":)";
  dyn += "null";
  for (int i = 0; i < 1000; ++i) dyn += "}";
  auto got = DecodeJSON(dyn, Type::Dynamic());
  ASSERT_FALSE(got);
  EXPECT_NE(got.error().Text().find("nesting"), std::string::npos) << got.error().Text();
}

TEST(Json, InvalidUtf8InStringsBecomesReplacementCharacter) {
  // \xff can never occur in UTF-8, and \xc3 is a lead byte whose continuation is missing because
  // the closing quote follows. Each becomes its own U+FFFD, so two bad bytes give two
  // replacements.
  auto got = DecodeJSON("\"a\xff\xc3\"", Type::String());
  ASSERT_TRUE(got) << got.error().Text();
  EXPECT_EQ(got->AsString(), "a\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_EQ(*EncodeJSON(*got, Type::String()), "\"a\xef\xbf\xbd\xef\xbf\xbd\"");
}

TEST(Json, EncodeRefusesWhatJSONCannotSay) {
  Type ab = Type::Object({{"a", Type::String()}, {"b", Type::Number()}});
  // `b` is left out on purpose: the error has to come from the unknown in `a` and carry that
  // attribute's path.
  auto unknown = EncodeJSON(Value::Object(ab, {{"a", Value::Unknown(Type::String())}}), ab);
  ASSERT_FALSE(unknown);
  EXPECT_NE(unknown.error().Text().find("a: an unknown value"), std::string::npos) << unknown.error().Text();
  EXPECT_FALSE(EncodeJSON(Value::Unknown(Type::Dynamic()), Type::Dynamic()));
  // JSON has no literal for infinity, so the encoder must fail and not write something a parser
  // would reject.
  EXPECT_FALSE(EncodeJSON(Value::Number(Number::FromDouble(std::numeric_limits<double>::infinity())), Type::Number()));
  EXPECT_FALSE(EncodeJSON(StrJson("x"), Type::Number()));
  // Invalid UTF-8 comes out as U+FFFD so the document stays valid.
  EXPECT_EQ(*EncodeJSON(StrJson("a\xff"), Type::String()), "\"a\xef\xbf\xbd\"");
}

}  // namespace
}  // namespace tf::tftypes
