/*
 * Checks the collection types through their public calls: construction with a wrong element, type
 * names, the trip to the wire and back, set comparison and conversion into C++ vectors. Expected
 * texts are spelled out in full or by their endings, so a change of message or print format shows
 * up here.
 */
#include "framework/types/collection.h"

#include <gtest/gtest.h>

#include "framework/types/object.h"
#include "framework/types/primitive.h"

namespace tf::types {
namespace {

TEST(Collection, NewRefusesElementsOfAnotherType) {
  diag::Diagnostics diags;
  // The integer at index 1 breaks the string list. The valid element before it is not kept: the
  // whole list becomes unknown.
  ListValue list = ListValue::New(StringType(), {StringValue::Known("a"), Int64Value::Known(1)}, diags);
  EXPECT_TRUE(list.IsUnknown());
  // Exactly one error, because the string at index 0 passes. The assert also guards the diags[0]
  // reads below.
  ASSERT_EQ(diags.size(), 1u);
  EXPECT_EQ(diags[0].summary, "Invalid List Element Type");
  EXPECT_TRUE(diags[0].detail.ends_with("List Element Type: basetypes.StringType\n"
                                        "List Index (1) Element Type: basetypes.Int64Type"))
      << diags[0].detail;
}

TEST(Collection, TypeNames) {
  EXPECT_EQ(ListType(StringType()).String(), "types.ListType[basetypes.StringType]");
  EXPECT_EQ(MapType(SetType(Int64Type())).String(), "types.MapType[types.SetType[basetypes.Int64Type]]");
  // The attributes are given as b, a and print as a, b, so the name does not depend on the order
  // of declaration.
  EXPECT_EQ(ObjectType({{"b", BoolType()}, {"a", StringType()}}).String(),
            "types.ObjectType[\"a\":basetypes.StringType, \"b\":basetypes.BoolType]");
}

// The cases cover a null inside a known list, a map, a null set and an object.
TEST(Collection, RoundTripsAndPrints) {
  struct Case {
    AnyType type;
    AnyValue value;
    std::string text;
  } cases[] = {
      {ListType(StringType()), ListValue::Must(StringType(), {StringValue::Known("a"), StringValue::Null()}),
       "[\"a\",<null>]"},
      {MapType(Int64Type()), MapValue::Must(Int64Type(), {{"k", Int64Value::Known(3)}}), "{\"k\":3}"},
      {SetType(StringType()), SetValue::Null(StringType()), "<null>"},
      {ObjectType({{"id", StringType()}}), ObjectValue::Must({{"id", StringType()}}, {{"id", StringValue::Known("x")}}),
       "{\"id\":\"x\"}"},
  };
  for (const auto& c : cases) {
    auto wire = c.value.ToTerraformValue();
    ASSERT_TRUE(wire.has_value());
    auto back = c.type.ValueFromTerraform(*wire);
    ASSERT_TRUE(back.has_value()) << back.error().Text();
    // Equal also compares element types and state, so a null set that came back untyped or unknown
    // would fail.
    EXPECT_TRUE(back->Equal(c.value)) << c.text;
    EXPECT_EQ(c.value.String(), c.text);
  }
}

TEST(Collection, SetEqualityIgnoresOrder) {
  SetValue a = SetValue::Must(StringType(), {StringValue::Known("x"), StringValue::Known("y")});
  SetValue b = SetValue::Must(StringType(), {StringValue::Known("y"), StringValue::Known("x")});
  EXPECT_TRUE(a.Equal(b));
  // Same elements in the same order, yet unequal, because a list is a different value class.
  EXPECT_FALSE(a.Equal(ListValue::Must(StringType(), {StringValue::Known("x"), StringValue::Known("y")})));
}

TEST(Collection, ElementsAsPlainAndTypedTargets) {
  ListValue list = ListValue::Must(StringType(), {StringValue::Known("a"), StringValue::Known("b")});
  std::vector<std::string> plain;
  EXPECT_TRUE(list.ElementsAs(plain).empty());
  EXPECT_EQ(plain, (std::vector<std::string>{"a", "b"}));

  ListValue with_null = ListValue::Must(StringType(), {StringValue::Null()});
  std::vector<StringValue> typed;
  // StringValue has a null state of its own, so the null element converts without a diagnostic.
  EXPECT_TRUE(with_null.ElementsAs(typed).empty());
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_TRUE(typed[0].IsNull());
  // The same list fails for std::string, which cannot express null.
  auto diags = with_null.ElementsAs(plain);
  ASSERT_TRUE(diags.HasError());
  EXPECT_EQ(diags[0].summary, "Value Conversion Error");
  EXPECT_NE(diags[0].detail.find("Received null value"), std::string::npos);
}

}  // namespace
}  // namespace tf::types
