/*
 * Pins the exact text that the JSON layer accepts, writes and reports in errors, mostly by running
 * tables of cases and comparing strings. Text goes through ParseJSON into a JSONValue, which Dump
 * writes back or a DecodeJSON overload turns into a typed value; EncodeJSONBody and JSONWriter go
 * the other way. The later tests build on both directions to check open records and merging. The
 * tests share no state, and the table loops assert that a result succeeded before reading its
 * value.
 */
#include "api/gen/json.h"

#include <chrono>
#include <limits>

#include <gtest/gtest.h>

namespace gen {
namespace {

// The dump is compared as text because a numeric comparison would hide a loss: through a double,
// 9007199254740993 would come back as 9007199254740992, and 1.10 would lose its final zero.
TEST(JSONValue, KeepsNumbersExactlyAndSortsKeys) {
  struct Case { const char* in; const char* out; } cases[] = {
      {R"({"b":1,"a":2})", R"({"a":2,"b":1})"},
      {"9007199254740993", "9007199254740993"},  // 2^53 + 1
      {"18446744073709551615", "18446744073709551615"},
      {"123456789012345678901234567890", "123456789012345678901234567890"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"1.10", "1.10"},
      {"0.1000000000000000055511151231257827", "0.1000000000000000055511151231257827"},
      {R"({"x":[1,{"z":null,"y":true}],"a":"\u00e9\n"})", "{\"a\":\"\xc3\xa9\\n\",\"x\":[1,{\"y\":true,\"z\":null}]}"},
      {R"({"k":1,"k":2})", R"({"k":2})"},
      {" [ ] ", "[]"},
  };
  for (const auto& c : cases) {
    auto v = ParseJSON(c.in);
    ASSERT_TRUE(v) << c.in << ": " << v.error().Text();
    EXPECT_EQ(v->Dump(), c.out) << c.in;
  }
}

TEST(JSONValue, RefusesMalformedText) {
  // These fail in different places: cut-off input, a trailing comma, a missing colon, a second
  // value after the first, an unknown escape. 1e400 fits the number grammar but lies beyond the
  // largest double, about 1.8e308, and must be refused as well.
  for (const char* in : {"", "{", "[1,]", "{\"a\" 1}", "nul", "1 2", "\"\\x\"", "{\"a\":1}}", "1e400"}) {
    auto v = ParseJSON(in);
    ASSERT_FALSE(v) << in;
    EXPECT_TRUE(v.error().Text().starts_with("json: ")) << v.error().Text();
  }
  // The brackets balance, so depth is the only ground for refusal: 20000 levels is twice the limit
  // of 10000.
  std::string deep(20000, '[');
  EXPECT_FALSE(ParseJSON(deep + std::string(20000, ']')));
}

TEST(JSONValue, ErrorsDoNotQuoteTheBody) {
  // A cut-off answer carrying a token must not put the token in the error.
  for (const char* in : {R"({"token":"tok-s3cret)", R"({"token":"tok-s3cret", )", R"(["tok-s3cret" x])"}) {
    // The text breaks off inside the token string, then after it, then hits a stray character
    // behind it, so the parser fails both while reading the token and once it has it. Searching
    // for a part of the token also catches a shortened quote.
    auto v = ParseJSON(in);
    ASSERT_FALSE(v) << in;
    EXPECT_EQ(v.error().Text().find("s3cret"), std::string::npos) << v.error().Text();
  }
}

TEST(JSONCodec, ScalarsRefuseTheWrongKind) {
  // "big" is 2^63, one more than an int64 can hold. It parses, because a number is kept as text,
  // and is refused only when it is decoded into an int64.
  auto v = ParseJSON(R"({"s":"x","n":5,"f":1.5,"b":true,"big":9223372036854775808})");
  ASSERT_TRUE(v);
  std::string s;
  std::int64_t n = 0;
  std::int32_t n32 = 0;
  bool b = false;
  double d = 0;
  EXPECT_TRUE(DecodeJSON(*v->Find("s"), s, "R.s"));
  EXPECT_EQ(s, "x");
  auto err = DecodeJSON(*v->Find("s"), n, "R.s");
  ASSERT_FALSE(err);
  EXPECT_EQ(err.error().Text(), "json: cannot unmarshal string into field R.s of type int64");
  EXPECT_FALSE(DecodeJSON(*v->Find("n"), s, "R.n"));
  EXPECT_FALSE(DecodeJSON(*v->Find("f"), n, "R.f"));  // a fraction is no integer
  EXPECT_FALSE(DecodeJSON(*v->Find("big"), n, "R.big"));
  EXPECT_FALSE(DecodeJSON(*v->Find("n"), b, "R.n"));
  EXPECT_TRUE(DecodeJSON(*v->Find("n"), n32, "R.n"));
  EXPECT_TRUE(DecodeJSON(*v->Find("f"), d, "R.f"));
  EXPECT_EQ(d, 1.5);
  // null leaves the value as it was.
  s = "kept";
  EXPECT_TRUE(DecodeJSON(JSONValue(), s, "R.s"));
  EXPECT_EQ(s, "kept");
}

TEST(JSONCodec, WritesNumbersAndStrings) {
  JSONWriter w;
  w.BeginArray();
  // INT64_MIN has no positive counterpart in an int64, so a writer that negated it before printing
  // the digits would overflow.
  w.Int(INT64_MIN);
  ASSERT_TRUE(w.Double(0.1));
  ASSERT_TRUE(w.Double(1e21));
  ASSERT_TRUE(w.Double(1e-7));
  ASSERT_TRUE(w.Double(100));
  w.String("a\"b\\c\x01");
  w.EndArray();
  EXPECT_EQ(w.Text(), "[-9223372036854775808,0.1,1e+21,1e-7,100,\"a\\\"b\\\\c\\u0001\"]");
  JSONWriter nan;
  EXPECT_FALSE(nan.Double(std::numeric_limits<double>::quiet_NaN()));
}

TEST(JSONCodec, ListsAndMaps) {
  // A default-constructed list is null, which differs from an empty one; only Empty() or real
  // content makes it encode as an array.
  List<std::string> never;
  EXPECT_EQ(*EncodeJSONBody(never), "null");
  EXPECT_EQ(*EncodeJSONBody(List<std::string>::Empty()), "[]");
  Map<std::string> tags{{"z", "1"}, {"a", "2"}};
  EXPECT_EQ(*EncodeJSONBody(tags), R"({"a":"2","z":"1"})");
  // Decoding starts from Map::Empty(), so "{}" gives a map that is set but has no entries. A null
  // body would leave it null.
  auto back = DecodeJSONBody<Map<std::string>>("{}");
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->IsNull());
  EXPECT_FALSE(DecodeJSONBody<Map<std::string>>(R"({"a":1})"));
  EXPECT_FALSE(DecodeJSONBody<List<std::string>>(R"({"a":"b"})"));
}

// Bytes never given a value are null; bytes that were (also empty ones,
// also ones read from JSON) are their Base64 text.
TEST(JSONCodec, BytesNeverSetAreNull) {
  // Clearing the data of a value that was set must not turn it back into null, so null cannot be
  // inferred from empty data alone.
  Bytes emptied("\x01");
  emptied.data.clear();
  Bytes given;
  // Writing to the data member bypasses the constructors, yet the value must still count as set.
  given.data = "\xff";
  Bytes read;
  ASSERT_TRUE(DecodeJSON(JSONValue::String(""), read, "R.b"));
  Bytes kept("a");
  ASSERT_TRUE(DecodeJSON(JSONValue(), kept, "R.b"));  // null leaves it as it is
  // The expected text also drives the IsNull check in the loop. The three-byte case passes its
  // length because the leading zero byte would otherwise end the string; 00 ff 10 splits into the
  // six-bit groups 0, 15, 60 and 16, giving "AP8Q".
  struct Case { const char* what; Bytes bytes; const char* want; } cases[] = {
      {"never set", Bytes{}, "null"},
      {"set empty", Bytes::Empty(), R"("")"},
      {"set", Bytes(std::string("\x00\xff\x10", 3)), R"("AP8Q")"},
      {"emptied after being set", emptied, R"("")"},
      {"data given directly", given, R"("/w==")"},
      {"read as empty text", read, R"("")"},
      {"null read over a set value", kept, R"("YQ==")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.bytes.IsNull(), std::string_view(c.want) == "null") << c.what;
    auto text = EncodeJSONBody(c.bytes);
    ASSERT_TRUE(text) << c.what;
    EXPECT_EQ(*text, c.want) << c.what;
  }
}

// A date-time is written with four year digits and no sign: the year of the
// local date it is written with must lie in 0..9999.
TEST(JSONCodec, TimesOutsideFourDigitYearsAreRefused) {
  using namespace std::chrono;
  // Takes a local date and hour and subtracts the offset to get UTC seconds. With offset -7200,
  // 23:00 on 9999-12-31 becomes 01:00 on 10000-01-01 in UTC, so the local year and the UTC year
  // can fall on different sides of the limit.
  auto at = [](int y, unsigned mo, unsigned d, int h, std::int32_t offset) {
    Time t;
    t.seconds = sys_days(year(y) / month(mo) / day(d)) + hours(h) - seconds(offset);
    t.offset = offset;
    return t;
  };
  // A null `want` marks a time that must be refused. The far past case lies over a hundred billion
  // years back, outside what a chrono year can hold, so narrowing it before the range check could
  // give a year that looks valid.
  struct Case { const char* what; Time t; const char* want; } cases[] = {
      {"year 0", at(0, 1, 1, 0, 0), R"("0000-01-01T00:00:00Z")"},
      {"year 9999", at(9999, 12, 31, 23, 0), R"("9999-12-31T23:00:00Z")"},
      {"year 9999 local, 10000 in UTC", at(9999, 12, 31, 23, -7200), R"("9999-12-31T23:00:00-02:00")"},
      {"year 10000", at(10000, 1, 1, 0, 0), nullptr},
      {"year -1", at(-1, 12, 31, 23, 0), nullptr},
      {"year 10000 local, 9999 in UTC", at(10000, 1, 1, 0, 3600), nullptr},
      {"far past", Time{sys_seconds(seconds(std::numeric_limits<std::int64_t>::min() / 2)), 0, 0}, nullptr},
  };
  for (const auto& c : cases) {
    auto text = EncodeJSONBody(c.t);
    if (c.want == nullptr) {
      ASSERT_FALSE(text) << c.what;
      EXPECT_EQ(text.error().Text(), "Time.MarshalJSON: year outside of range [0,9999]") << c.what;
    } else {
      ASSERT_TRUE(text) << c.what << ": " << text.error().Text();
      EXPECT_EQ(*text, c.want) << c.what;
    }
  }
}

// The members of an open record: one sorted object, a further key replacing
// a declared one, errors naming their key and wrapping the cause.
TEST(OpenObject, GathersSortsAndNamesTheFailingKey) {
  FurtherKeys further;
  EXPECT_FALSE(GetFurther(further, "a"));
  SetFurther(further, "type", JSONValue::String("x"));
  SetFurther(further, "B", JSONValue());
  SetFurther(further, "type", JSONValue::String("y"));
  EXPECT_EQ(GetFurther(further, "type"), JSONValue::String("y"));
  // A stored null is still a value: the lookup returns an optional holding JSON null, unlike the
  // empty optional for the unknown key below.
  EXPECT_EQ(GetFurther(further, "B"), JSONValue());
  EXPECT_FALSE(GetFurther(further, "Type"));

  OpenObject members;
  ASSERT_TRUE(members.Put("type", std::string("forward")));
  ASSERT_TRUE(members.Put("code", std::int64_t{0}));
  members.PutNull("note");
  // The further keys go in after the declared ones, and "type" ends as "y" instead of "forward". A
  // later Put of "type" would overwrite it again, since Put assigns over an existing key.
  ASSERT_TRUE(members.PutFurther(further));
  JSONWriter w;
  members.Write(w);
  // "B" leads because the order is by byte, and upper case letters come before lower case ones.
  EXPECT_EQ(w.Text(), R"({"B":null,"code":0,"note":null,"type":"y"})");

  OpenObject refused;
  auto s = refused.Put("ratio", std::numeric_limits<double>::quiet_NaN());
  ASSERT_FALSE(s);
  EXPECT_TRUE(s.error().Text().starts_with("error marshaling 'ratio': json: unsupported value")) << s.error().Text();
  ASSERT_NE(s.error().Cause(), nullptr);

  // Reading: only keys outside the declared ones, and only when there are some.
  FurtherKeys read = further;
  // Both keys are declared, so the map must stay untouched. Starting from a filled copy tells
  // "left as it is" apart from "cleared".
  ASSERT_TRUE(DecodeFurther(*ParseJSON(R"({"type":"forward","code":1})"), {"code", "type"}, read));
  EXPECT_EQ(read, further);
  // "Type" differs from the declared "type" by case alone and so counts as a further key. The new
  // map replaces the old one, which is why one entry remains and the earlier "type" and "B" are
  // gone.
  ASSERT_TRUE(DecodeFurther(*ParseJSON(R"({"type":"forward","Type":[1]})"), {"code", "type"}, read));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->size(), 1u);
  EXPECT_EQ(read->at("Type").Dump(), "[1]");
}

TEST(JSONMerge, ObjectsMergeMemberByMemberOtherValuesReplace) {
  // Merging descends only where both sides hold an object: {"x":1,"y":2} with {"y":3,"z":4} gives
  // x 1, y 3, z 4, while a list is replaced whole. The last case shows that even an empty patch
  // rewrites the target: spaces go, keys are sorted, and 1.50 keeps its digits.
  struct Case { const char* target; const char* patch; const char* want; } cases[] = {
      {"{}", R"({"a":1})", R"({"a":1})"},
      {R"({"a":1,"b":2})", R"({"b":3,"c":4})", R"({"a":1,"b":3,"c":4})"},
      {R"({"o":{"x":1,"y":2}})", R"({"o":{"y":3,"z":4}})", R"({"o":{"x":1,"y":3,"z":4}})"},
      {R"({"o":{"x":1}})", R"({"o":[1]})", R"({"o":[1]})"},
      {R"({"o":[1,2]})", R"({"o":{"x":1}})", R"({"o":{"x":1}})"},
      {R"({"a":1})", R"({"a":null})", R"({"a":null})"},  // null is a value, not a removal
      {R"({"l":[1,2]})", R"({"l":[3]})", R"({"l":[3]})"},
      {"[1,2]", R"({"a":1})", R"({"a":1})"},
      {"null", R"({"a":1})", R"({"a":1})"},
      {R"({"a":1})", "[2]", "[2]"},
      {R"( { "b" : 1.50 , "a" : true } )", R"({})", R"({"a":true,"b":1.50})"},
  };
  for (const auto& c : cases) {
    auto got = MergeJSON(c.target, c.patch);
    ASSERT_TRUE(got) << c.target << " + " << c.patch << ": " << got.error().Text();
    EXPECT_EQ(*got, c.want) << c.target << " + " << c.patch;
  }
  EXPECT_FALSE(MergeJSON("{oops", "{}"));
  // Empty text is not JSON and fails on either side, whereas the text null is a value that a patch
  // can replace.
  EXPECT_FALSE(MergeJSON("{}", ""));
  EXPECT_FALSE(MergeJSON("", "{}"));
}

}  // namespace
}  // namespace gen
