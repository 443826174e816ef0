/*
 * Pins how the primitive values travel between C++ and the wire: conversion both ways, the text
 * they print, the numbers they refuse and what counts as equal. A round trip starts from a value,
 * goes out through ToTerraformValue and returns through the matching type's ValueFromTerraform, so
 * the two directions have to agree. The error tests compare the whole message, so rewording one
 * breaks them. The tests share no state and can run in any order.
 */
#include "framework/types/primitive.h"

#include <gtest/gtest.h>

#include "framework/tftypes/msgpack.h"

namespace tf::types {
namespace {

struct RoundTripCase {
  AnyType type;
  AnyValue value;
  std::string text;
  std::string type_name;
};

TEST(Primitive, RoundTripsThroughTheWireInEveryState) {
  // INT64_MIN is the lowest edge of the range, and the 20-digit decimal has more digits than a
  // double can hold, so a detour through double would show up in the printed text.
  const RoundTripCase cases[] = {
      {StringType(), StringValue::Known("a\"b"), "\"a\\\"b\"", "basetypes.StringValue"},
      {StringType(), StringValue::Null(), "<null>", "basetypes.StringValue"},
      {StringType(), StringValue::Unknown(), "<unknown>", "basetypes.StringValue"},
      {BoolType(), BoolValue::Known(false), "false", "basetypes.BoolValue"},
      {Int64Type(), Int64Value::Known(INT64_MIN), "-9223372036854775808", "basetypes.Int64Value"},
      {Int64Type(), Int64Value::Unknown(), "<unknown>", "basetypes.Int64Value"},
      {Float64Type(), Float64Value::Known(1.5), "1.500000", "basetypes.Float64Value"},
      {NumberType(), NumberValue::Known(*tftypes::Number::Parse("0.12345678901234567891")),
       "0.12345678901234567891", "basetypes.NumberValue"},
  };
  for (const auto& c : cases) {
    auto wire = c.value.ToTerraformValue();
    // Asserts rather than expects, because the lines below dereference the result.
    ASSERT_TRUE(wire.has_value());
    EXPECT_EQ(wire->type(), c.type.TerraformType());
    auto back = c.type.ValueFromTerraform(*wire);
    ASSERT_TRUE(back.has_value()) << back.error().Text();
    EXPECT_TRUE(back->Equal(c.value)) << c.text;
    EXPECT_EQ(c.value.String(), c.text);
    EXPECT_EQ(c.value.TypeName(), c.type_name);
  }
}

TEST(Primitive, Float64KeepsTheExactWireNumber) {
  // The CLI sends 0.1 from a configuration as decimal text, not as a float64.
  auto decimal = tftypes::Value::Number(*tftypes::Number::Parse("0.1"));
  // Compares encoded bytes, since a number rebuilt from the double nearest to 0.1 could look equal
  // here and still encode differently.
  std::string bytes = tftypes::EncodeMsgpack(decimal, tftypes::Type::Number());
  auto v = Float64Value::FromTerraform(*tftypes::DecodeMsgpack(bytes, tftypes::Type::Number()));
  ASSERT_TRUE(v.has_value());
  EXPECT_DOUBLE_EQ(v->ValueFloat64(), 0.1);
  EXPECT_EQ(tftypes::EncodeMsgpack(*v->ToTerraformValue(), tftypes::Type::Number()), bytes);
}

TEST(Primitive, Int64RefusesNumbersItCannotHold) {
  // 1.5 is within range but has a fraction; 9223372036854775808 is 2^63, an integer just one above
  // INT64_MAX. Each cause has its own message.
  struct Case {
    const char* number;
    const char* error;
  } cases[] = {
      {"1.5", "Value 1.5 is not an integer."},
      {"9223372036854775808", "Value 9223372036854775808 cannot be represented as a 64-bit integer."},
  };
  for (const auto& c : cases) {
    auto r = Int64Value::FromTerraform(tftypes::Value::Number(*tftypes::Number::Parse(c.number)));
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().Text(), c.error);
  }
  // The neighbour 2^63 - 1 must still convert, which pins the upper limit from both sides.
  EXPECT_EQ(Int64Value::FromTerraform(tftypes::Value::Number(*tftypes::Number::Parse("9223372036854775807")))
                ->ValueInt64(),
            INT64_MAX);
}

TEST(Primitive, WrongWireTypeIsAnError) {
  auto r = StringType().ValueFromTerraform(tftypes::Value::Bool(true));
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().Text(), "expected tftypes.String, got tftypes.Bool");
  // A value without a type is null.
  EXPECT_TRUE(Int64Type().ValueFromTerraform(tftypes::Value())->IsNull());
}

// A null string differs from a known empty one although ValueString gives "" for both. Int64Type
// and NumberType differ although they share the wire type Number.
TEST(Primitive, EqualityNeedsClassAndState) {
  EXPECT_FALSE(StringValue::Null().Equal(StringValue::Known("")));
  EXPECT_FALSE(StringValue::Null().Equal(StringValue::Unknown()));
  EXPECT_FALSE(NumberValue::Known(tftypes::Number::FromInt64(1)).Equal(Int64Value::Known(1)));
  EXPECT_TRUE(StringType().Equal(StringType()));
  EXPECT_FALSE(Int64Type().Equal(NumberType()));
}

}  // namespace
}  // namespace tf::types
