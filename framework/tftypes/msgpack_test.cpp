/*
 * Runs the MessagePack encoder and decoder over tables that pair a schema type and a value with
 * wire bytes written as hex text. The round-trip table checks both directions against the same
 * bytes, and the decode table adds forms the encoder would not choose, such as a float64 holding
 * 1. The remaining tests cover header widths, unknowns, number rules, type mismatches and
 * refusals. A failing decode must yield an error of the invalid-argument kind whose text contains
 * the expected fragment. The tables share no mutable state, so the tests can run in any order.
 */
#include "framework/tftypes/msgpack.h"

#include <gtest/gtest.h>

#include <limits>

#include "framework/tftypes/testing_types.h"

namespace tf::tftypes {
namespace {

using testing::Hex;
using testing::Unhex;

Value StrMsgpack(std::string s) { return Value::String(std::move(s)); }
// The parse result is dereferenced without a check, so `text` must be a number that Number::Parse
// accepts.
Value NumMsgpack(std::string_view text) { return Value::Number(*Number::Parse(text)); }
Value Int(int64_t i) { return Value::Number(Number::FromInt64(i)); }

// `"string"`, `"number"` and `["list","number"]` as hex.
constexpr const char* kStringJson = "22 73 74 72 69 6e 67 22";
// Both constants are eight bytes long with their quotes, which is why the cases put `c4 08` (bin
// of length 8) or `a8` (str of length 8) in front of them. Changing the JSON text means changing
// that length byte too.
constexpr const char* kNumberJson = "22 6e 75 6d 62 65 72 22";

// One value with its single expected encoding. The hex is compared as text with what Hex prints,
// so it must be lower case with one space between bytes, or the case fails although the bytes are
// right.
struct RoundTripCase {
  const char* name;
  Type type;
  Value value;
  std::string hex;
};

// Holds only values whose encoding decodes back to an equal value. The integer rows sit on the
// edges between wire widths: 127 still fits in one byte while 128 needs `cc 80`, and -32 is one
// byte while -33 becomes `d0 df`.
std::vector<RoundTripCase> RoundTripCases() {
  Type ab = Type::Object({{"a", Type::String()}, {"b", Type::Number()}});
  Type dyn_obj = Type::Object({{"d", Type::Dynamic()}});
  // Some rows are built from input that is not yet in its final shape. The set is given 2, 1, 2
  // and must come out as `92 01 02`, sorted and without the duplicate. The object row leaves out
  // `b`, which must still be written, as nil, because the map carries an entry for each attribute
  // of the type.
  return {
      {"string", Type::String(), StrMsgpack("hi"), "a2 68 69"},
      {"empty string", Type::String(), StrMsgpack(""), "a0"},
      {"false", Type::Bool(), Value::Bool(false), "c2"},
      {"true", Type::Bool(), Value::Bool(true), "c3"},
      {"zero", Type::Number(), Int(0), "00"},
      {"fixint max", Type::Number(), Int(127), "7f"},
      {"uint8", Type::Number(), Int(128), "cc 80"},
      {"uint16", Type::Number(), Int(256), "cd 01 00"},
      {"uint32", Type::Number(), Int(65536), "ce 00 01 00 00"},
      {"uint64", Type::Number(), Int(int64_t{1} << 32), "cf 00 00 00 01 00 00 00 00"},
      {"2^53+1", Type::Number(), NumMsgpack("9007199254740993"), "cf 00 20 00 00 00 00 00 01"},
      {"int64 max", Type::Number(), Int(std::numeric_limits<int64_t>::max()), "cf 7f ff ff ff ff ff ff ff"},
      {"negative fixint", Type::Number(), Int(-1), "ff"},
      {"negative fixint min", Type::Number(), Int(-32), "e0"},
      {"int8", Type::Number(), Int(-33), "d0 df"},
      {"int16", Type::Number(), Int(-129), "d1 ff 7f"},
      {"int32", Type::Number(), Int(-32769), "d2 ff ff 7f ff"},
      {"int64", Type::Number(), Int(-2147483649), "d3 ff ff ff ff 7f ff ff ff"},
      {"int64 min", Type::Number(), Int(std::numeric_limits<int64_t>::min()), "d3 80 00 00 00 00 00 00 00"},
      {"float64", Type::Number(), Value::Number(Number::FromDouble(1.5)), "cb 3f f8 00 00 00 00 00 00"},
      {"exact decimal as float64", Type::Number(), NumMsgpack("0.5"), "cb 3f e0 00 00 00 00 00 00"},
      {"0.1 as string", Type::Number(), NumMsgpack("0.1"), "a3 30 2e 31"},
      {"uint64 max as string", Type::Number(), NumMsgpack("18446744073709551615"),
       "b4 31 38 34 34 36 37 34 34 30 37 33 37 30 39 35 35 31 36 31 35"},
      {"+inf", Type::Number(), Value::Number(Number::FromDouble(std::numeric_limits<double>::infinity())),
       "cb 7f f0 00 00 00 00 00 00"},
      {"null", Type::String(), Value::Null(Type::String()), "c0"},
      {"unknown", Type::String(), Value::Unknown(Type::String()), "d4 00 00"},
      {"null object", ab, Value::Null(ab), "c0"},
      {"unknown object", ab, Value::Unknown(ab), "d4 00 00"},
      {"list", Type::List(Type::String()), Value::List(Type::String(), {StrMsgpack("a"), StrMsgpack("b")}), "92 a1 61 a1 62"},
      {"empty list", Type::List(Type::String()), Value::List(Type::String(), {}), "90"},
      {"set", Type::Set(Type::Number()), Value::Set(Type::Number(), {Int(2), Int(1), Int(2)}), "92 01 02"},
      {"map", Type::Map(Type::Bool()), Value::Map(Type::Bool(), {{"x", Value::Bool(true)}}), "81 a1 78 c3"},
      {"object", ab, Value::Object(ab, {{"a", StrMsgpack("x")}}), "82 a1 61 a1 78 a1 62 c0"},
      {"object with unknown", ab, Value::Object(ab, {{"a", Value::Unknown(Type::String())}, {"b", Int(1)}}),
       "82 a1 61 d4 00 00 a1 62 01"},
      {"tuple", Type::Tuple({Type::String(), Type::Bool()}),
       Value::Tuple(Type::Tuple({Type::String(), Type::Bool()}), {StrMsgpack("x"), Value::Bool(false)}), "92 a1 78 c2"},
      {"dynamic string", Type::Dynamic(), StrMsgpack("x"), std::string("92 c4 08 ") + kStringJson + " a1 78"},
      {"dynamic null of unknown type", Type::Dynamic(), Value::Null(Type::Dynamic()), "c0"},
      {"dynamic unknown of unknown type", Type::Dynamic(), Value::Unknown(Type::Dynamic()), "d4 00 00"},
      {"dynamic typed null", Type::Dynamic(), Value::Null(Type::String()), std::string("92 c4 08 ") + kStringJson + " c0"},
      {"dynamic typed unknown", Type::Dynamic(), Value::Unknown(Type::Number()),
       std::string("92 c4 08 ") + kNumberJson + " d4 00 00"},
      {"object with dynamic attribute", dyn_obj,
       Value::Object(dyn_obj, {{"d", Value::List(Type::Number(), {Int(1)})}}),
       "81 a1 64 92 c4 11 5b 22 6c 69 73 74 22 2c 22 6e 75 6d 62 65 72 22 5d 91 01"},
      {"list of dynamic", Type::List(Type::Dynamic()), Value::List(Type::Dynamic(), {StrMsgpack("a"), Int(1)}),
       std::string("92 92 c4 08 ") + kStringJson + " a1 61 92 c4 08 " + kNumberJson + " 01"},
  };
}

// Encodes the value and compares the bytes, then decodes the table's hex rather than the encoder's
// output. A mistake made the same way in both directions therefore still shows up against the
// fixed bytes.
TEST(Msgpack, RoundTripsEveryKind) {
  for (const auto& c : RoundTripCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hex(EncodeMsgpack(c.value, c.type)), c.hex);
    auto back = DecodeMsgpack(Unhex(c.hex), c.type);
    // The assertion guards the dereference below it. It also ends the whole test, so later rows
    // are not run after a decode failure, whereas a mismatch reported by EXPECT_EQ lets the loop
    // go on.
    ASSERT_TRUE(back) << back.error().Text();
    EXPECT_EQ(*back, c.value) << back->ToDebugString() << " vs " << c.value.ToDebugString();
  }
}

// Checks lengths just past or well past the point where a wider header is needed. Only the prefix
// is compared: Hex prints two digits a byte with a space between, so two bytes take 5 characters,
// three take 8 and five take 14.
TEST(Msgpack, WideHeaders) {
  // A one-byte string header holds lengths up to 31, so 32 is the first that needs `d9` and a
  // length byte, here `20`.
  std::string s32(32, 'x');
  EXPECT_EQ(Hex(EncodeMsgpack(StrMsgpack(s32), Type::String())).substr(0, 5), "d9 20");
  // 300 is 0x012c, too large for one length byte, so the header is `da` and two big-endian bytes.
  std::string s300(300, 'x');
  EXPECT_EQ(Hex(EncodeMsgpack(StrMsgpack(s300), Type::String())).substr(0, 8), "da 01 2c");
  // 70000 is 0x00011170, above the 65535 that two bytes can hold, so the header grows to `db` and
  // four bytes.
  std::string s70k(70000, 'x');
  EXPECT_EQ(Hex(EncodeMsgpack(StrMsgpack(s70k), Type::String())).substr(0, 14), "db 00 01 11 70");
  // A one-byte array or map header counts up to 15 entries, so 16 is the smallest size that needs
  // the two-byte count, `00 10`.
  std::vector<Value> sixteen(16, Int(1));
  EXPECT_EQ(Hex(EncodeMsgpack(Value::List(Type::Number(), sixteen), Type::List(Type::Number()))).substr(0, 8),
            "dc 00 10");
  std::map<std::string, Value> entries;
  // The keys run from `k100` to `k115` and are all different, so the map really has 16 entries.
  for (int i = 0; i < 16; ++i) entries.emplace("k" + std::to_string(100 + i), Int(i));
  EXPECT_EQ(Hex(EncodeMsgpack(Value::Map(Type::Number(), entries), Type::Map(Type::Number()))).substr(0, 8),
            "de 00 10");
  // Pointers avoid copying the strings into the loop's list. Each one goes through the encoder and
  // back, so the decoder must read the wide string headers as well.
  for (const auto* v : {&s32, &s300, &s70k}) {
    auto back = DecodeMsgpack(EncodeMsgpack(StrMsgpack(*v), Type::String()), Type::String());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->AsString(), *v);
  }
}

// Checked in the decode direction only. The hex need not be what the encoder would write for
// `want`.
struct DecodeCase {
  const char* name;
  Type type;
  std::string hex;
  Value want;
};

TEST(Msgpack, DecodesEveryWireForm) {
  Type ab = Type::Object({{"a", Type::String()}, {"b", Type::Number()}});
  // The second argument marks `b` as optional. With this type `81 a1 61 a1 78` decodes with `b`
  // null, while the plain `ab` type refuses the same bytes for the missing attribute.
  Type opt = Type::Object({{"a", Type::String()}, {"b", Type::Number()}}, {"b"});
  // The schema type decides the result, not the wire kind: `a3 31 65 33` is the text `1e3` and
  // becomes the number 1000, and a bin is accepted for a string. In the set row the elements are
  // 2, 1 and a float64 1.0; the last two are numerically equal, so two elements remain.
  const DecodeCase cases[] = {
      {"2^53+1 as int64", Type::Number(), "d3 00 20 00 00 00 00 00 01", NumMsgpack("9007199254740993")},
      {"uint64 max", Type::Number(), "cf ff ff ff ff ff ff ff ff", NumMsgpack("18446744073709551615")},
      {"uint8", Type::Number(), "cc ff", Int(255)},
      {"uint16", Type::Number(), "cd ff ff", Int(65535)},
      {"uint32", Type::Number(), "ce ff ff ff ff", Int(4294967295)},
      {"int8", Type::Number(), "d0 80", Int(-128)},
      {"int16", Type::Number(), "d1 80 00", Int(-32768)},
      {"int32", Type::Number(), "d2 80 00 00 00", Int(-2147483648)},
      {"positive int8", Type::Number(), "d0 05", Int(5)},
      {"negative fixint", Type::Number(), "e0", Int(-32)},
      {"float32", Type::Number(), "ca 3f c0 00 00", NumMsgpack("1.5")},
      {"float64 1.0 is the integer 1", Type::Number(), "cb 3f f0 00 00 00 00 00 00", Int(1)},
      {"float64 -inf", Type::Number(), "cb ff f0 00 00 00 00 00 00",
       Value::Number(Number::FromDouble(-std::numeric_limits<double>::infinity()))},
      {"str8 number", Type::Number(), "d9 03 30 2e 31", NumMsgpack("0.1")},
      {"number string with exponent", Type::Number(), "a3 31 65 33", Int(1000)},
      {"string from bin", Type::String(), "c4 02 68 69", StrMsgpack("hi")},
      {"str16", Type::String(), "da 00 02 68 69", StrMsgpack("hi")},
      {"str32", Type::String(), "db 00 00 00 02 68 69", StrMsgpack("hi")},
      {"array16", Type::List(Type::Number()), "dc 00 02 01 02", Value::List(Type::Number(), {Int(1), Int(2)})},
      {"array32", Type::List(Type::Number()), "dd 00 00 00 01 01", Value::List(Type::Number(), {Int(1)})},
      {"set duplicates collapse", Type::Set(Type::Number()), "93 02 01 cb 3f f0 00 00 00 00 00 00",
       Value::Set(Type::Number(), {Int(1), Int(2)})},
      {"map16 object in any key order", ab, "de 00 02 a1 62 01 a1 61 a1 78",
       Value::Object(ab, {{"a", StrMsgpack("x")}, {"b", Int(1)}})},
      {"optional attribute missing", opt, "81 a1 61 a1 78", Value::Object(opt, {{"a", StrMsgpack("x")}})},
      {"dynamic type as str", Type::Dynamic(), std::string("92 a8 ") + kStringJson + " a1 78", StrMsgpack("x")},
      {"empty input is null", ab, "", Value::Null(ab)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = DecodeMsgpack(Unhex(c.hex), c.type);
    ASSERT_TRUE(got) << got.error().Text();
    EXPECT_EQ(*got, c.want) << got->ToDebugString();
  }
}

// The wire form of a number is not remembered, only its value. Number::FromDouble holds an
// integral double in int64 range as an integer, so nine bytes come in and the single byte `01`
// goes out.
TEST(Msgpack, FloatOneReencodesAsInt) {
  auto got = DecodeMsgpack(Unhex("cb 3f f0 00 00 00 00 00 00"), Type::Number());
  ASSERT_TRUE(got);
  EXPECT_EQ(Hex(EncodeMsgpack(*got, Type::Number())), "01");
}

// A decimal that passed through a double on the way would lose digits here. The second element has
// 20 fraction digits, more than a double keeps, and the third is 2^53 + 1, which no double can
// represent.
TEST(Msgpack, NumberStringsGoBackByteIdentical) {
  // [0.1, 0.12345678901234567891, 9007199254740993] as the CLI sends them.
  const std::string wire = Unhex(
      "93 a3 30 2e 31 "
      "b6 30 2e 31 32 33 34 35 36 37 38 39 30 31 32 33 34 35 36 37 38 39 31 "
      "cf 00 20 00 00 00 00 00 01");
  Type t = Type::List(Type::Number());
  auto got = DecodeMsgpack(wire, t);
  ASSERT_TRUE(got) << got.error().Text();
  const auto& e = got->Elements();
  // Must stop the test on a wrong count, since the lines below index the elements directly.
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].AsNumber().ToString(), "0.1");
  EXPECT_EQ(e[1].AsNumber().ToString(), "0.12345678901234567891");
  // ToInt64 returns an optional, so this also fails when the number is not held as an integer.
  EXPECT_EQ(e[2].AsNumber().ToInt64(), 9007199254740993);
  EXPECT_EQ(EncodeMsgpack(*got, t), wire);
}

// The extension's type code and payload do not affect the result: the value is an unknown of the
// schema type. The payload still has to be skipped by its exact length, or the data after it would
// be misread.
TEST(Msgpack, AnyExtensionIsUnknown) {
  Type ab = Type::Object({{"a", Type::String()}, {"b", Type::Number()}});
  struct Case {
    const char* name;
    Type type;
    std::string hex;
  };
  // The rows vary the header form. `d4` to `d8` fix the payload size, while `c7`, `c8` and `c9`
  // carry it in one, two or four bytes ahead of the type code. In `c8 00 02 0c aa bb` the size is
  // 2, the code is `0c` and the payload is `aa bb`.
  const Case cases[] = {
      {"ext 0", Type::String(), "d4 00 00"},
      {"ext 12 with refinements", Type::String(), "c7 08 0c 82 01 c2 02 a3 70 72 65"},
      {"ext 12 number bounds", Type::Number(), "c7 09 0c 82 03 92 01 c3 04 92 0a c2"},
      {"ext 12 not null on an object", ab, "c7 03 0c 81 01 c2"},
      {"fixext1 other type", Type::Bool(), "d4 0c 00"},
      {"fixext2", Type::String(), "d5 0c 81 c2"},
      {"fixext4", Type::String(), "d6 05 00 00 00 00"},
      {"fixext8", Type::String(), "d7 05 00 00 00 00 00 00 00 00"},
      {"fixext16", Type::String(), "d8 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
      {"ext8 empty", Type::String(), "c7 00 0c"},
      {"ext16", Type::String(), "c8 00 02 0c aa bb"},
      {"ext32", Type::String(), "c9 00 00 00 01 0c 00"},
      {"dynamic unknown", Type::Dynamic(), "c7 03 0c 81 01 c2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = DecodeMsgpack(Unhex(c.hex), c.type);
    ASSERT_TRUE(got) << got.error().Text();
    EXPECT_EQ(*got, Value::Unknown(c.type));
  }
  // Inside an object, next to known attributes.
  auto got = DecodeMsgpack(Unhex("82 a1 61 c7 03 0c 81 01 c2 a1 62 01"), ab);
  // Here the extension sits in the middle of the input, so a payload skipped by the wrong length
  // would corrupt the key or value of `b`.
  ASSERT_TRUE(got) << got.error().Text();
  EXPECT_TRUE(got->Attribute("a").IsUnknown());
  EXPECT_EQ(got->Attribute("b"), Int(1));
  // We write a plain unknown, never refinements.
  EXPECT_EQ(Hex(EncodeMsgpack(*got, ab)), "82 a1 61 d4 00 00 a1 62 01");
}

// `want` is matched anywhere in the message, so a row can test the path prefix, the reason or
// both.
struct ErrorCase {
  const char* name;
  Type type;
  std::string hex;
  const char* want;  // a substring of the error
};

// Each row must be refused, and for the stated reason. A refusal with another message fails the
// test too, which keeps a row from passing by accident on an earlier check.
TEST(Msgpack, RefusesMalformedInput) {
  Type ab = Type::Object({{"a", Type::String()}, {"b", Type::Number()}});
  Type nested = Type::Object({{"a", Type::List(Type::String())}});
  Type labels = Type::Map(Type::Object({{"n", Type::Number()}}));
  // Several rows claim more than they hold. `a5 68 69` announces five bytes and has two, and `dd
  // ff ff ff ff 01` announces 4294967295 elements with one byte left, so the decoder has to report
  // the end of input and must not rely on the claimed count.
  const ErrorCase cases[] = {
      {"missing attribute", ab, "81 a1 61 a1 78", "missing attribute \"b\""},
      {"extra attribute", ab, "83 a1 61 a1 78 a1 62 c0 a1 63 c0", "unsupported attribute \"c\""},
      {"duplicate attribute", ab, "83 a1 61 c0 a1 61 c0 a1 62 c0", "duplicate attribute \"a\""},
      {"duplicate map key", Type::Map(Type::Bool()), "82 a1 6b c3 a1 6b c2", "duplicate map key"},
      {"non-string key", Type::Map(Type::Bool()), "81 01 c3", "string map key"},
      {"short tuple", Type::Tuple({Type::String(), Type::Bool()}), "91 a1 78", "tuple of 2"},
      {"wrong kind", Type::String(), "01", "expected string, got msgpack integer"},
      {"object from array", ab, "90", "expected object, got msgpack array"},
      {"path of a list element", nested, "81 a1 61 92 a1 78 01", "a[1]: expected string"},
      {"path of a map element", labels, "81 a1 6b 81 a1 6e a1 78", "[\"k\"].n: invalid number"},
      {"NaN", Type::Number(), "cb 7f f8 00 00 00 00 00 00", "NaN"},
      {"float32 NaN", Type::Number(), "ca 7f c0 00 00", "NaN"},
      {"garbage number string", Type::Number(), "a3 61 62 63", "invalid number"},
      {"trailing bytes", Type::String(), "c0 c0", "unexpected bytes"},
      {"truncated array", Type::List(Type::String()), "92 a1", "unexpected end"},
      {"truncated string body", Type::String(), "a5 68 69", "unexpected end"},
      {"truncated ext", Type::String(), "c7 05 0c 00", "unexpected end"},
      {"truncated int", Type::Number(), "cd 01", "unexpected end"},
      {"never-used byte", Type::String(), "c1", "invalid data"},
      {"huge claimed array", Type::List(Type::Number()), "dd ff ff ff ff 01", "unexpected end"},
      {"dynamic bad type JSON", Type::Dynamic(), "92 c4 03 61 62 63 c0", "invalid type JSON"},
      {"dynamic not wrapped", Type::Dynamic(), "a1 78", "expected a dynamic value"},
      {"dynamic type not bytes", Type::Dynamic(), "92 01 c0", "type JSON"},
      {"bool from int", Type::Bool(), "01", "expected bool"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = DecodeMsgpack(Unhex(c.hex), c.type);
    ASSERT_FALSE(got) << got->ToDebugString();
    EXPECT_NE(got.error().Text().find(c.want), std::string::npos) << got.error().Text();
    // Callers can tell bad input from other failures by this kind, so a new refusal in the decoder
    // has to use it as well.
    EXPECT_EQ(got.error().Kind(), base::ErrorKind::kInvalidArgument);
  }
}

// Each repeat is 12 bytes: a two-element array, the bin header and the nine-byte type JSON. Its
// second element is the next repeat, so the wire nests 10000 levels deep, far over the limit of
// 200. Without a depth limit a recursive decoder could exhaust the stack.
TEST(Msgpack, RefusesDeepDynamicNesting) {
  // A dynamic value whose type is "dynamic", again and again.
  std::string one = Unhex("92 c4 09 22 64 79 6e 61 6d 69 63 22");
  std::string wire;
  for (int i = 0; i < 10000; ++i) wire += one;
  // The nil closes the innermost pair. The input is therefore complete, and the refusal must come
  // from the depth and not from truncation.
  wire += Unhex("c0");
  auto got = DecodeMsgpack(wire, Type::Dynamic());
  ASSERT_FALSE(got);
  EXPECT_NE(got.error().Text().find("nesting"), std::string::npos);
}

// The choice depends on the exact value. An integer beyond int64 is written as text even when a
// double holds it exactly, as 1e20 shows from both sources. The double nearest 0.1 stays a
// float64, while the decimal 0.1 is sent as a string in the round-trip table.
TEST(Msgpack, EncodingFollowsTheNumberRules) {
  auto enc = [](const Number& n) { return Hex(EncodeMsgpack(Value::Number(n), Type::Number())); };
  // `b5` is the header of a 21-character string. The literal is split because a hex escape takes
  // in all hex digits that follow, so `\xb5100...` would not be the byte b5.
  EXPECT_EQ(enc(Number::FromDouble(1e20)), Hex("\xb5" "100000000000000000000"));
  EXPECT_EQ(enc(*Number::Parse("1e20")), Hex("\xb5" "100000000000000000000"));
  EXPECT_EQ(enc(Number::FromDouble(0.1)), "cb 3f b9 99 99 99 99 99 9a");
  // The decimal -0.25 is exactly -1/4, so it goes out as a float64 although it was made from text.
  EXPECT_EQ(enc(*Number::Parse("-0.25")), "cb bf d0 00 00 00 00 00 00");
  // Parse drops the trailing zero, leaving digits `1` and exponent 0, which is held as an int64.
  EXPECT_EQ(enc(*Number::Parse("1.0")), "01");
}

// Fixes what the encoder does with a value that does not conform to the type: it writes nil for
// the part and keeps the shape, without reporting an error.
TEST(Msgpack, EncoderKeepsTheTypeShapeOnMismatch) {
  Type ab = Type::Object({{"a", Type::String()}, {"b", Type::Number()}});
  EXPECT_EQ(Hex(EncodeMsgpack(StrMsgpack("x"), Type::Number())), "c0");
  // A value of another object type: exactly the schema's attributes come out.
  Type other = Type::Object({{"a", Type::String()}, {"z", Type::String()}});
  // `a` is in both types and is kept, `z` is not in the schema and is dropped, and `b` is missing
  // from the value and becomes nil.
  Value v = Value::Object(other, {{"a", StrMsgpack("x")}, {"z", StrMsgpack("y")}});
  EXPECT_EQ(Hex(EncodeMsgpack(v, ab)), "82 a1 61 a1 78 a1 62 c0");
}

// Covers a larger nested type in one pass. Encoding the decoded value again must give the same
// bytes, so the output may not depend on how the value was built.
TEST(Msgpack, SampleResourceRoundTrips) {
  Type t = testing::SampleResourceType();
  Value v = testing::SampleResourceValue();
  std::string wire = EncodeMsgpack(v, t);
  auto back = DecodeMsgpack(wire, t);
  ASSERT_TRUE(back) << back.error().Text();
  EXPECT_EQ(*back, v);
  EXPECT_EQ(EncodeMsgpack(*back, t), wire);
  // The decoded tree shares the schema's type nodes.
  EXPECT_TRUE(back->type().SharesNode(t));
}

}  // namespace
}  // namespace tf::tftypes
