/*
 * Checks type descriptions through JSON encoding and decoding, equality and ordering, accessors,
 * and Conforms. The JSON tests take ToJSON as the canonical text and FromJSON as its more tolerant
 * inverse: input may differ in spacing and name order, and encoding the decoded type gives the
 * canonical form back. Refusals are tested for malformed text and for extreme nesting. The tests
 * share no fixture; they build the types they need.
 */
#include "framework/tftypes/type.h"

#include <gtest/gtest.h>

#include "framework/tftypes/testing_types.h"

namespace tf::tftypes {
namespace {

// `json` is compared byte for byte with ToJSON, so attribute names and optional names must be
// written here in sorted order, whatever order `type` was built with.
struct TypeJsonCase {
  Type type;
  std::string json;
  std::string friendly;
};

TEST(Type, JsonOfEveryKindRoundTrips) {
  const TypeJsonCase cases[] = {
      {Type::String(), R"("string")", "string"},
      {Type::Number(), R"("number")", "number"},
      {Type::Bool(), R"("bool")", "bool"},
      {Type::Dynamic(), R"("dynamic")", "dynamic"},
      {Type::List(Type::String()), R"(["list","string"])", "list of string"},
      {Type::Set(Type::Number()), R"(["set","number"])", "set of number"},
      {Type::Map(Type::Bool()), R"(["map","bool"])", "map of bool"},
      {Type::List(Type::List(Type::Dynamic())), R"(["list",["list","dynamic"]])", "list of list of dynamic"},
      {Type::Object({}), R"(["object",{}])", "object"},
      {Type::Object({{"b", Type::Number()}, {"a", Type::String()}}), R"(["object",{"a":"string","b":"number"}])",
       "object"},
      {Type::Object({{"b", Type::Number()}, {"a", Type::String()}, {"c", Type::Bool()}}, {"c", "a"}),
       R"(["object",{"a":"string","b":"number","c":"bool"},["a","c"]])", "object"},
      {Type::Tuple({}), R"(["tuple",[]])", "tuple"},
      {Type::Tuple({Type::String(), Type::Map(Type::Number())}), R"(["tuple",["string",["map","number"]]])", "tuple"},
      {Type::Object({{"we\"ird", Type::String()}}), R"(["object",{"we\"ird":"string"}])", "object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(c.type.ToJSON(), c.json);
    EXPECT_EQ(c.type.FriendlyName(), c.friendly);
    auto back = Type::FromJSON(c.json);
    // ASSERT rather than EXPECT, because the lines below dereference the result. A failure here
    // ends the whole test, so later rows are not tried.
    ASSERT_TRUE(back) << back.error().Text();
    EXPECT_EQ(*back, c.type);
    EXPECT_EQ(back->ToJSON(), c.json);
  }
}

TEST(Type, SampleResourceTypeRoundTrips) {
  Type t = testing::SampleResourceType();
  auto back = Type::FromJSON(t.ToJSON());
  ASSERT_TRUE(back) << back.error().Text();
  EXPECT_EQ(*back, t);
  // Looks at the nested optional names directly, so losing them is caught even if operator== were
  // to ignore them.
  EXPECT_EQ(back->AttributeTypes().at("opt").OptionalAttributes(), std::set<std::string>{"b"});
}

TEST(Type, FromJSONAcceptsWhitespaceAndUnsortedOptionalList) {
  auto t = Type::FromJSON(R"( [ "object" , { "z" : "bool" , "a" : "string" } , [ "z" , "a" ] ] )");
  ASSERT_TRUE(t) << t.error().Text();
  // Both the attributes and the optional list arrive as z, a and leave as a, z.
  EXPECT_EQ(t->ToJSON(), R"(["object",{"a":"string","z":"bool"},["a","z"]])");
}

TEST(Type, FromJSONRefusesMalformedTypes) {
  // The rows mix text that is not JSON (empty, cut short, trailing characters) with valid JSON
  // that describes no type: wrong element counts, a repeated attribute, or an optional name such
  // as "b" that is not an attribute.
  const char* bad[] = {
      "",
      "strin",
      R"("strin")",
      R"(["list"])",
      R"(["list","string","x"])",
      R"(["object",[]])",
      R"(["object",{"a":"string"},["b"]])",
      R"(["object",{"a":"string"},[1]])",
      R"(["object",{"a":"string","a":"number"}])",
      R"(["tuple","string"])",
      R"(["nope","string"])",
      R"([1,"string"])",
      R"({"list":"string"})",
      R"(["list","string"] x)",
      "42",
      "null",
  };
  for (const char* json : bad) {
    SCOPED_TRACE(json);
    auto t = Type::FromJSON(json);
    EXPECT_FALSE(t);
    // EXPECT_FALSE does not stop the test, and error() may be read only when decoding failed.
    if (!t) {
      EXPECT_EQ(t.error().Kind(), base::ErrorKind::kInvalidArgument);
    }
  }
}

TEST(Type, FromJSONRefusesDeepNesting) {
  // The text is well formed, with 5000 openings matched by 5000 closings, so depth is the only
  // reason left to refuse it.
  std::string json;
  for (int i = 0; i < 5000; ++i) json += R"(["list",)";
  json += R"("string")";
  for (int i = 0; i < 5000; ++i) json += "]";
  EXPECT_FALSE(Type::FromJSON(json));
}

TEST(Type, EqualityIsStructural) {
  EXPECT_EQ(Type::List(Type::String()), Type::List(Type::String()));
  EXPECT_NE(Type::List(Type::String()), Type::Set(Type::String()));
  EXPECT_NE(Type::List(Type::String()), Type::List(Type::Number()));
  Type a = Type::Object({{"x", Type::String()}});
  // Differs from `a` only in marking x optional, which is enough to make it another type.
  Type b = Type::Object({{"x", Type::String()}}, {"x"});
  EXPECT_NE(a, b);
  EXPECT_NE(Type::Tuple({Type::String()}), Type::Tuple({Type::String(), Type::String()}));
  EXPECT_EQ(Type(), Type::Dynamic());
  EXPECT_TRUE(Type::String().SharesNode(Type::String()));
  // Compare is a total order consistent with ==.
  EXPECT_EQ(a.Compare(b), -b.Compare(a));
  // Two zeros would also pass the antisymmetry check above, so the order must be shown to separate
  // these types.
  EXPECT_NE(a.Compare(b), 0);
}

TEST(Type, ObjectDropsOptionalNamesThatAreNotAttributes) {
  // The factory silently drops "ghost", whereas FromJSON refuses the same mismatch.
  Type t = Type::Object({{"a", Type::String()}}, {"a", "ghost"});
  EXPECT_EQ(t.OptionalAttributes(), std::set<std::string>{"a"});
}

TEST(Type, Accessors) {
  Type o = Type::Object({{"a", Type::List(Type::Dynamic())}});
  EXPECT_EQ(o.kind(), Type::Kind::Object);
  // The dynamic type sits inside a list inside the object, so this passes only if the search goes
  // through nested types.
  EXPECT_TRUE(o.HasDynamic());
  EXPECT_FALSE(Type::List(Type::String()).HasDynamic());
  EXPECT_TRUE(Type::Map(Type::String()).IsCollection());
  EXPECT_FALSE(o.IsCollection());
  EXPECT_TRUE(Type::Bool().IsPrimitive());
  ASSERT_NE(o.AttributeType("a"), nullptr);
  EXPECT_EQ(*o.AttributeType("a"), Type::List(Type::Dynamic()));
  EXPECT_EQ(o.AttributeType("b"), nullptr);
  // Asking a type for parts its kind lacks gives a neutral answer, here Dynamic and an empty map,
  // not a failure.
  EXPECT_EQ(Type::String().ElementType(), Type::Dynamic());
  EXPECT_TRUE(Type::String().AttributeTypes().empty());
  EXPECT_EQ(Type::Tuple({Type::Bool()}).TupleElementTypes().size(), 1u);
}

TEST(Type, Conforms) {
  // The actual type is the first argument of Conforms and the schema the second. Dynamic accepts
  // anything only on the schema side, which the two checks with a bare Dynamic show by swapping it
  // over.
  Type schema = Type::Object({{"a", Type::Dynamic()}, {"b", Type::List(Type::String())}});
  EXPECT_TRUE(Conforms(Type::Object({{"a", Type::Number()}, {"b", Type::List(Type::String())}}), schema));
  EXPECT_FALSE(Conforms(Type::Object({{"a", Type::Number()}, {"b", Type::List(Type::Number())}}), schema));
  EXPECT_FALSE(Conforms(Type::Object({{"a", Type::Number()}}), schema));
  EXPECT_TRUE(Conforms(Type::Tuple({Type::String()}), Type::Dynamic()));
  EXPECT_FALSE(Conforms(Type::Dynamic(), Type::String()));
  // Conforms ignores the optional mark, although operator== tells these two types apart.
  EXPECT_TRUE(Conforms(Type::Object({{"x", Type::String()}}, {"x"}), Type::Object({{"x", Type::String()}})));
}

}  // namespace
}  // namespace tf::tftypes
