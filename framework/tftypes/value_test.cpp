/*
 * Tests how values are built, read, compared, printed and copied. Short helpers make strings and
 * numbers, and most expectations compare whole values, so they lean on operator== and on the debug
 * text for readable failures. Unchecked factories are set against their Make* counterparts: the
 * same odd input is repaired by one and refused by the other. Further tests cover unknowns deep
 * inside a value, canonical set order and the agreement of Compare with equality.
 */
#include "framework/tftypes/value.h"

#include <gtest/gtest.h>

#include "framework/tftypes/testing_types.h"

namespace tf::tftypes {
namespace {

Value Str(std::string s) { return Value::String(std::move(s)); }
// The parse result is dereferenced unchecked, so `text` must be a valid number.
Value Num(std::string_view text) { return Value::Number(*Number::Parse(text)); }

TEST(Value, PrimitivesAndStates) {
  EXPECT_EQ(Str("a").AsString(), "a");
  EXPECT_EQ(Str("a").type(), Type::String());
  EXPECT_TRUE(Value::Bool(true).AsBool());
  EXPECT_EQ(Num("1.5").AsNumber().ToString(), "1.5");
  Value null = Value::Null(Type::String());
  EXPECT_TRUE(null.IsNull());
  // IsKnown excludes only the unknown state, so a null is both null and known.
  EXPECT_TRUE(null.IsKnown());
  EXPECT_TRUE(null.IsWhollyKnown());
  // A null string reads as empty text, so callers must use IsNull to tell the two apart;
  // operator== does distinguish them.
  EXPECT_EQ(null.AsString(), "");
  Value unknown = Value::Unknown(Type::Number());
  EXPECT_FALSE(unknown.IsKnown());
  EXPECT_FALSE(unknown.IsNull());
  EXPECT_FALSE(unknown.IsWhollyKnown());
  Value d;
  EXPECT_TRUE(d.IsNull());
  EXPECT_EQ(d.type(), Type::Dynamic());
}

TEST(Value, WhollyKnownLooksInside) {
  Type obj = Type::Object({{"a", Type::List(Type::String())}, {"b", Type::String()}});
  Value known = Value::Object(obj, {{"a", Value::List(Type::String(), {Str("x")})}, {"b", Str("y")}});
  EXPECT_TRUE(known.IsWhollyKnown());
  // Attribute b is left out and becomes a null, which is wholly known. The unknown list element
  // alone must therefore turn the flag off, first for the list and then for the object.
  Value deep = Value::Object(obj, {{"a", Value::List(Type::String(), {Value::Unknown(Type::String())})}});
  EXPECT_TRUE(deep.IsKnown());
  EXPECT_FALSE(deep.IsWhollyKnown());
  EXPECT_FALSE(Value::Map(Type::String(), {{"k", Value::Unknown(Type::String())}}).IsWhollyKnown());
}

TEST(Value, ObjectFillsMissingAttributesWithTypedNulls) {
  Type obj = Type::Object({{"a", Type::String()}, {"b", Type::Number()}});
  Value v = Value::Object(obj, {{"a", Str("x")}, {"extra", Str("dropped")}});
  ASSERT_EQ(v.Attributes().size(), 2u);
  EXPECT_EQ(v.Attribute("a"), Str("x"));
  EXPECT_EQ(v.Attribute("b"), Value::Null(Type::Number()));
  // The dropped name is not part of the type, so reading it gives the default value, a null of
  // Dynamic.
  EXPECT_EQ(v.Attribute("extra"), Value());
  EXPECT_EQ(v.Length(), 2u);
}

TEST(Value, MakeObjectRefusesExtraAndMistypedAttributes) {
  Type obj = Type::Object({{"a", Type::String()}, {"b", Type::Number()}});
  auto extra = Value::MakeObject(obj, {{"a", Str("x")}, {"c", Str("y")}});
  ASSERT_FALSE(extra);
  // Looks only for the quoted attribute name, leaving the rest of the message free to change.
  EXPECT_NE(extra.error().Text().find("\"c\""), std::string::npos);
  // Attribute a is missing here as well, but the error must name b; the next case shows that a
  // missing attribute is accepted.
  auto mistyped = Value::MakeObject(obj, {{"b", Str("y")}});
  ASSERT_FALSE(mistyped);
  EXPECT_NE(mistyped.error().Text().find("\"b\""), std::string::npos);
  auto ok = Value::MakeObject(obj, {{"b", Num("2")}});
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ok->Attribute("a").IsNull());
  EXPECT_FALSE(Value::MakeObject(Type::String(), {}));
  // Given a type that is not an object, the unchecked factory returns a null of that type where
  // MakeObject fails.
  EXPECT_EQ(Value::Object(Type::String(), {}), Value::Null(Type::String()));
}

TEST(Value, CheckedCollectionFactories) {
  // A null that carries the element type conforms like any string.
  EXPECT_TRUE(Value::MakeList(Type::String(), {Str("a"), Value::Null(Type::String())}));
  EXPECT_FALSE(Value::MakeList(Type::String(), {Str("a"), Num("1")}));
  EXPECT_FALSE(Value::MakeList(Type::String(), {Value()}));  // a null of unknown type is not a string
  // A Dynamic element type lets strings and numbers stand side by side in one list.
  EXPECT_TRUE(Value::MakeList(Type::Dynamic(), {Str("a"), Num("1")}));
  EXPECT_FALSE(Value::MakeSet(Type::Bool(), {Str("a")}));
  EXPECT_FALSE(Value::MakeMap(Type::Bool(), {{"k", Str("a")}}));
  Type tuple = Type::Tuple({Type::String(), Type::Number()});
  EXPECT_TRUE(Value::MakeTuple(tuple, {Str("a"), Num("1")}));
  EXPECT_FALSE(Value::MakeTuple(tuple, {Str("a")}));
  // Right count and right types but in the wrong places: tuple elements are checked by position.
  EXPECT_FALSE(Value::MakeTuple(tuple, {Num("1"), Str("a")}));
  EXPECT_FALSE(Value::MakeTuple(Type::String(), {}));
}

TEST(Value, SetsDeduplicateAndCompareOrderIndependently) {
  // Three elements with "b" twice: sorting gives a, b, b and the duplicate goes, leaving two.
  Value a = Value::Set(Type::String(), {Str("b"), Str("a"), Str("b")});
  Value b = Value::Set(Type::String(), {Str("a"), Str("b")});
  EXPECT_EQ(a.Elements().size(), 2u);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.Elements()[0], Str("a"));
  // The first three are the same number written differently, so they collapse into one element and
  // 2 is the other.
  Value nums = Value::Set(Type::Number(), {Num("1"), Value::Number(Number::FromDouble(1.0)), Num("1.000"), Num("2")});
  EXPECT_EQ(nums.Elements().size(), 2u);
  EXPECT_NE(a, Value::Set(Type::String(), {Str("a")}));
  // Lists keep their order.
  EXPECT_NE(Value::List(Type::String(), {Str("a"), Str("b")}), Value::List(Type::String(), {Str("b"), Str("a")}));
}

TEST(Value, EqualityComparesTypeStateAndContent) {
  EXPECT_EQ(Num("1"), Value::Number(Number::FromDouble(1.0)));
  // Numbers compare by exact value. The double nearest to 0.1 is not exactly one tenth, while 1.0
  // is exact in binary and equals the parsed 1 above.
  EXPECT_NE(Num("0.1"), Value::Number(Number::FromDouble(0.1)));
  EXPECT_NE(Value::Null(Type::String()), Value::Null(Type::Number()));
  EXPECT_NE(Value::Null(Type::String()), Value::Unknown(Type::String()));
  EXPECT_EQ(Value::Unknown(Type::String()), Value::Unknown(Type::String()));
  EXPECT_NE(Str(""), Value::Null(Type::String()));
  // Both are empty, so only the type can tell them apart.
  EXPECT_NE(Value::List(Type::String(), {}), Value::Set(Type::String(), {}));
  EXPECT_EQ(Value::Map(Type::Number(), {{"a", Num("1")}}), Value::Map(Type::Number(), {{"a", Num("1.0")}}));
  EXPECT_NE(Value::Map(Type::Number(), {{"a", Num("1")}}), Value::Map(Type::Number(), {{"b", Num("1")}}));
  EXPECT_EQ(testing::SampleResourceValue(), testing::SampleResourceValue());
}

TEST(Value, CompareIsConsistentWithEquality) {
  // The values are pairwise different and cover all three states and several kinds, including two
  // sets of different length.
  std::vector<Value> values = {
      Value::Null(Type::String()), Value::Unknown(Type::String()), Str(""), Str("a"), Str("b"),
      Num("-1"), Num("0.5"), Value::Bool(false), Value::Bool(true),
      Value::List(Type::String(), {}), Value::List(Type::String(), {Str("a")}),
      Value::Set(Type::String(), {Str("a"), Str("b")}), Value::Set(Type::String(), {Str("b")}),
      Value::Map(Type::String(), {{"a", Str("x")}}), testing::SampleResourceValue(),
  };
  // Every ordered pair is tried, a value with itself included, so both the zero and the nonzero
  // results of Compare are exercised.
  for (const auto& x : values) {
    for (const auto& y : values) {
      EXPECT_EQ(x.Compare(y) == 0, x == y) << x.ToDebugString() << " vs " << y.ToDebugString();
      // Holds only if Compare returns matching magnitudes both ways, which is why the code reduces
      // string comparisons to -1, 0 or 1.
      EXPECT_EQ(x.Compare(y), -y.Compare(x));
    }
  }
}

TEST(Value, DynamicPlacesCarryConcreteTypes) {
  Type obj = Type::Object({{"d", Type::Dynamic()}});
  Value v = Value::Object(obj, {{"d", Value::List(Type::Number(), {Num("1")})}});
  // The object keeps Dynamic for d in its own type, while the value stored there reports list of
  // number.
  EXPECT_EQ(v.type(), obj);
  EXPECT_EQ(v.Attribute("d").type(), Type::List(Type::Number()));
  EXPECT_EQ(Value::Object(obj, {}).Attribute("d"), Value::Null(Type::Dynamic()));
}

TEST(Value, AttributeOfNullOrUnknownObject) {
  Type obj = Type::Object({{"a", Type::String()}});
  EXPECT_EQ(Value::Null(obj).Attribute("a"), Value::Null(Type::String()));
  EXPECT_EQ(Value::Unknown(obj).Attribute("a"), Value::Unknown(Type::String()));
  // The container reader is empty for a null object, so only Attribute can still give a typed
  // answer.
  EXPECT_TRUE(Value::Null(obj).Attributes().empty());
}

TEST(Value, DebugString) {
  Type obj = Type::Object({{"id", Type::String()}, {"n", Type::Number()}, {"u", Type::Bool()}});
  EXPECT_EQ(Value::Object(obj, {{"id", Str("x")}, {"n", Num("1.5")}, {"u", Value::Unknown(Type::Bool())}})
                .ToDebugString(),
            R"({id = "x", n = 1.5, u = <unknown>})");
  // Given as 2, 1 but printed as 1, 2, because the set is sorted when built.
  EXPECT_EQ(Value::Set(Type::Number(), {Num("2"), Num("1")}).ToDebugString(), "toset([1, 2])");
  EXPECT_EQ(Value::Map(Type::Bool(), {{"k", Value::Bool(true)}}).ToDebugString(), R"({"k" = true})");
  // The inner quote is escaped, and the null appears as a bare word that cannot be mistaken for
  // the string "null".
  EXPECT_EQ(Value::List(Type::String(), {Str("a\"b"), Value::Null(Type::String())}).ToDebugString(),
            R"(["a\"b", null])");
  // Bytes that are not UTF-8 stay visible, so different strings print differently.
  EXPECT_EQ(Str("a\xff").ToDebugString(), R"("a\xff")");
}

TEST(Value, CopiesShareContent) {
  Value big = testing::SampleResourceValue();
  Value copy = big;
  EXPECT_TRUE(copy.SharesRepresentation(big));
  // Equal addresses prove that both handles read the same map, where equal content alone would
  // also fit a deep copy.
  EXPECT_EQ(&copy.Attributes(), &big.Attributes());
}

}  // namespace
}  // namespace tf::tftypes
