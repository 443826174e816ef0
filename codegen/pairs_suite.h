// The behaviour every generated nested-object pair must have, as a
// type-parameterised suite: each pairs_<group>_test.cpp lists the pairs of
// its modules and instantiates the suite over them, so that every pair of
// every module is checked and no one unit compiles them all. Member values
// are made from each pair's AttributeTypes(), so the checks need nothing per
// pair.
#ifndef VELMORA_CODEGEN_PAIRS_SUITE_H_
#define VELMORA_CODEGEN_PAIRS_SUITE_H_

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/tftypes/msgpack.h"
#include "framework/types/collection.h"
#include "framework/types/object.h"
#include "framework/types/primitive.h"

namespace codegen_pairs {

using tf::diag::Diagnostics;
using tf::types::AnyType;
using tf::types::AnyValue;
using tf::types::AttrTypes;
using tf::types::AttrValues;
using tf::types::ObjectValue;

// Ties a generated type, its value class and their three free constructor functions into one type,
// because a typed test takes a single type parameter. In the tests below TypeParam is such a Pair:
// they build values through New, Must and Unknown, and reach the two classes through the fixture's
// T and V. The functions are template arguments, so a Pair holds no state and is never
// constructed.
template <typename T, typename V, auto kNew, auto kMust, auto kUnknown>
struct Pair {
  using Type = T;
  using Value = V;
  // Faults go to diags and the result is then an unknown value; ConstructorTexts holds the
  // generated functions to that.
  static V New(const AttrTypes& types, const AttrValues& attrs, Diagnostics& diags) {
    return kNew(types, attrs, diags);
  }
  // Has no diagnostics to fill: a fault ends the process, as MustStopsOnAFaultOfTheProvider
  // checks, so pass it complete attributes only.
  static V Must(const AttrTypes& types, const AttrValues& attrs) { return kMust(types, attrs); }
  static V Unknown() { return kUnknown(); }
};

// Builds the five arguments by token pasting: VELMORA_PAIR(resource_vpc, OwnedBy) becomes Pair
// with resource_vpc::OwnedByType, resource_vpc::OwnedByValue, and the addresses of
// NewOwnedByValue, NewOwnedByValueMust and NewOwnedByValueUnknown in the same namespace. A
// generated module that lacks one of these names does not compile in the list.
#define VELMORA_PAIR(ns, name) \
  Pair<ns::name##Type, ns::name##Value, &ns::New##name##Value, &ns::New##name##ValueMust, &ns::New##name##ValueUnknown>

// A known value of an attribute type, with content (a collection holds one
// element, an object a full set of attributes).
AnyValue Sample(const AnyType& type);
AttrValues SampleMembers(const AttrTypes& types);

// A known value of another class than the type's, for the wrong-type checks.
AnyValue OtherClass(const AnyType& type);

// The typed tests are templates derived from this one, so they must reach its members as
// TestFixture::Name and the like; an unqualified name would not be looked up in the dependent
// base.
template <typename P>
class GeneratedPair : public ::testing::Test {
 protected:
  using T = typename P::Type;
  using V = typename P::Value;

  static std::string Name() { return V().String(); }  // "MetadataOptionsValue"
  static AttrTypes Types() { return V::AttributeTypes(); }
  static AttrValues Full() { return SampleMembers(Types()); }
  // The expectation guards the test's own input: types and attrs must agree by name and type, or
  // the failure is reported here and not mistaken for one of the pair's.
  static ObjectValue Object(const AttrTypes& types, const AttrValues& attrs) {
    Diagnostics diags;
    ObjectValue o = ObjectValue::New(types, attrs, diags);
    EXPECT_FALSE(diags.HasError());
    return o;
  }
};

TYPED_TEST_SUITE_P(GeneratedPair);

// The type's name is derived from the value's, so no pair has to spell out either one.
TYPED_TEST_P(GeneratedPair, NamesAndTypes) {
  using T = typename TestFixture::T;
  using V = typename TestFixture::V;
  const std::string name = TestFixture::Name();
  // An assertion, since the next step cuts five characters off the end: "OwnedByValue" leaves
  // "OwnedBy", and the type must then be called "OwnedByType".
  ASSERT_TRUE(name.ends_with("Value"));
  const std::string stem = name.substr(0, name.size() - 5);
  EXPECT_EQ(T().String(), stem + "Type");
  EXPECT_TRUE(V().TypeName().ends_with("." + name)) << V().TypeName();
  // A default-constructed type must already carry the declared attribute types, so it equals one
  // built from them explicitly.
  EXPECT_TRUE(T().Equal(T(V::AttributeTypes())));
  EXPECT_TRUE(V().Type().Equal(AnyType(T())));
  EXPECT_EQ(T().TerraformType(), tf::types::ObjectTerraformType(V::AttributeTypes()));
  // Equality is asked from both sides, because each class has its own Equal: a plain object type
  // with the same attributes must not pass for the pair's type either way round.
  EXPECT_FALSE(T().Equal(tf::types::ObjectType(V::AttributeTypes())));
  EXPECT_FALSE(tf::types::ObjectType(V::AttributeTypes()).Equal(T()));
  AttrTypes fewer = V::AttributeTypes();
  // Needs a pair with at least one attribute, as do the other tests that take begin() of the
  // members.
  fewer.erase(fewer.begin());
  EXPECT_FALSE(T().Equal(T(fewer)));
}

TYPED_TEST_P(GeneratedPair, States) {
  using T = typename TestFixture::T;
  using V = typename TestFixture::V;
  EXPECT_TRUE(V().IsNull());
  EXPECT_FALSE(V().IsUnknown());
  EXPECT_TRUE(TypeParam::Unknown().IsUnknown());
  // The type hands out a null value of the pair's own class, not a plain null object.
  EXPECT_TRUE(T().ValueType().IsNull());
  EXPECT_NE(T().ValueType().template As<V>(), nullptr);
  V known = TypeParam::Must(V::AttributeTypes(), TestFixture::Full());
  EXPECT_FALSE(known.IsNull());
  EXPECT_FALSE(known.IsUnknown());
}

TYPED_TEST_P(GeneratedPair, ValueFromObjectStopsAtTheFirstMissingMember) {
  using T = typename TestFixture::T;
  for (const auto& [missing, type] : TestFixture::Types()) {
    AttrTypes types = TestFixture::Types();
    AttrValues attrs = TestFixture::Full();
    // The member leaves both maps, so the plain object is valid in itself and only the pair's type
    // can object to it.
    types.erase(missing);
    attrs.erase(missing);
    Diagnostics diags;
    EXPECT_FALSE(T().ValueFromObject(TestFixture::Object(types, attrs), diags).has_value());
    // The size is asserted before diags[0] is read; an empty list would otherwise be indexed.
    ASSERT_EQ(diags.size(), 1u) << missing;
    EXPECT_EQ(diags[0].summary, "Attribute Missing");
    EXPECT_EQ(diags[0].detail, missing + " is missing from object");
  }
  // A null object has no members: the first one is reported.
  Diagnostics diags;
  // Here all members are absent at once, yet one diagnostic is expected, which shows that the
  // conversion stops at the first in the order of Types().
  EXPECT_FALSE(T().ValueFromObject(ObjectValue::Null(TestFixture::Types()), diags).has_value());
  ASSERT_EQ(diags.size(), 1u);
  EXPECT_EQ(diags[0].detail, TestFixture::Types().begin()->first + " is missing from object");
}

// Unlike a missing member, a wrong class does not end the conversion: a pair of three members must
// give three diagnostics, in the order of Types().
TYPED_TEST_P(GeneratedPair, ValueFromObjectReportsEveryMemberOfAnotherClass) {
  using T = typename TestFixture::T;
  AttrTypes types;
  AttrValues attrs;
  for (const auto& [name, type] : TestFixture::Types()) {
    AnyValue other = OtherClass(type);
    // The declared type follows the substituted value, which keeps the plain object consistent and
    // leaves the mismatch for ValueFromObject to find.
    types.emplace(name, other.Type());
    attrs.emplace(name, other);
  }
  Diagnostics diags;
  EXPECT_FALSE(T().ValueFromObject(TestFixture::Object(types, attrs), diags).has_value());
  ASSERT_EQ(diags.size(), TestFixture::Types().size());
  size_t i = 0;
  for (const auto& [name, type] : TestFixture::Types()) {
    EXPECT_EQ(diags[i].summary, "Attribute Wrong Type");
    // The expected class is named through a value the member's type hands out, the actual one
    // through the value put in, so the text is derived for any member type.
    EXPECT_EQ(diags[i].detail, name + " expected to be " + type.ValueType().TypeName() +
                                   ", was: " + attrs.at(name).TypeName());
    ++i;
  }
}

TYPED_TEST_P(GeneratedPair, KnownValueKeepsMemberStates) {
  using T = typename TestFixture::T;
  using V = typename TestFixture::V;
  // Members null and unknown in turn inside a known object.
  AttrValues attrs;
  // Flips after each member: the first is null, the second unknown, the third null again. A pair
  // with a single member is tried with null only.
  bool null = true;
  for (const auto& [name, type] : TestFixture::Types()) {
    Diagnostics ignored;
    auto wire = tf::tftypes::Value::Null(type.TerraformType());
    if (!null) wire = tf::tftypes::Value::Unknown(type.TerraformType());
    // Going through the wire value gives a null or unknown of the right class for any member type,
    // without a branch per type.
    attrs.emplace(name, *type.ValueFromTerraform(wire));
    null = !null;
  }
  Diagnostics diags;
  auto v = T().ValueFromObject(TestFixture::Object(TestFixture::Types(), attrs), diags);
  ASSERT_TRUE(v.has_value());
  EXPECT_TRUE(diags.empty());
  const V* value = v->template As<V>();
  ASSERT_NE(value, nullptr);
  EXPECT_FALSE(value->IsNull());
  EXPECT_FALSE(value->IsUnknown());
  // The same diags serve both conversions; they were empty before this call, so the check after it
  // speaks for ToObjectValue alone.
  ObjectValue back = value->ToObjectValue(diags);
  EXPECT_TRUE(diags.empty());
  // Comparing whole objects shows that each member kept its own state, and that null or unknown
  // members did not make the object itself null or unknown.
  EXPECT_TRUE(back.Equal(TestFixture::Object(TestFixture::Types(), attrs))) << back.String();
}

// Each block spoils a complete set of attributes in one way, so that exactly one diagnostic is due
// and its text can be compared. In all three the constructor must return an unknown value.
TYPED_TEST_P(GeneratedPair, ConstructorTexts) {
  const std::string n = TestFixture::Name();
  const AttrTypes types = TestFixture::Types();
  const std::string first = types.begin()->first;
  {
    AttrValues extra = TestFixture::Full();
    extra["zz_extra"] = tf::types::StringValue::Known("x");
    Diagnostics diags;
    EXPECT_TRUE(TypeParam::New(types, extra, diags).IsUnknown());
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_EQ(diags[0].summary, "Extra " + n + " Attribute Value");
    EXPECT_EQ(diags[0].detail, "While creating a " + n + " value, an extra attribute value was detected. A " + n +
                                   " must not contain values beyond the expected attribute types. This is always an "
                                   "issue with the provider and should be reported to the provider developers.\n\n"
                                   "Extra " + n + " Attribute Name: zz_extra");
  }
  {
    AttrValues wrong = TestFixture::Full();
    // Only the value changes, while types still declares the original type; the two type names in
    // the message therefore differ.
    wrong[first] = OtherClass(types.at(first));
    Diagnostics diags;
    EXPECT_TRUE(TypeParam::New(types, wrong, diags).IsUnknown());
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_EQ(diags[0].summary, "Invalid " + n + " Attribute Type");
    EXPECT_TRUE(diags[0].detail.starts_with("While creating a " + n + " value, an invalid attribute value was "
                                            "detected. A " + n + " must use a matching attribute type for the value."))
        << diags[0].detail;
    // The text is checked at its start and its end only; what stands between is left open.
    EXPECT_TRUE(diags[0].detail.ends_with(
        "\n\n" + n + " Attribute Name (" + first + ") Expected Type: " + types.at(first).String() + "\n" + n +
        " Attribute Name (" + first + ") Given Type: " + wrong[first].Type().String()))
        << diags[0].detail;
  }
  {
    AttrValues missing = TestFixture::Full();
    missing.erase(first);
    Diagnostics diags;
    EXPECT_TRUE(TypeParam::New(types, missing, diags).IsUnknown());
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_EQ(diags[0].summary, "Missing " + n + " Attribute Value");
    EXPECT_EQ(diags[0].detail, "While creating a " + n + " value, a missing attribute value was detected. A " + n +
                                   " must contain values for all attributes, even if null or unknown. This is always "
                                   "an issue with the provider and should be reported to the provider developers."
                                   "\n\n" + n + " Attribute Name (" + first + ") Expected Type: " +
                                   types.at(first).String());
  }
  Diagnostics diags;
  // The counterpart of the three faults: with the complete set the same call gives a value that is
  // not unknown, and no diagnostics.
  EXPECT_FALSE(TypeParam::New(types, TestFixture::Full(), diags).IsUnknown());
  EXPECT_TRUE(diags.empty());
}

TYPED_TEST_P(GeneratedPair, MustStopsOnAFaultOfTheProvider) {
  AttrValues missing = TestFixture::Full();
  missing.erase(missing.begin());
  // EXPECT_DEATH takes a regular expression and matches it against the dying child process's error
  // output, hence the escaped parentheses. For OwnedByValue the pattern begins
  // "NewOwnedByValueMust received error".
  const std::string must = "New" + TestFixture::Name() + "Must received error\\(s\\)";
  EXPECT_DEATH(TypeParam::Must(TestFixture::Types(), missing), must);
}

TYPED_TEST_P(GeneratedPair, ValueFromTerraformRefusesOtherObjectTypes) {
  using T = typename TestFixture::T;
  std::map<std::string, tf::tftypes::Type> wire;
  for (const auto& [name, type] : TestFixture::Types()) wire.emplace(name, type.TerraformType());
  // One attribute more than the pair has makes a different object type, whatever the pair's
  // members are.
  wire.emplace("zz_extra", tf::tftypes::Type::String());
  auto other = tf::tftypes::Type::Object(wire);
  // The value is null, yet it must still be refused: its type counts even when there is no content
  // to convert.
  auto r = T().ValueFromTerraform(tf::tftypes::Value::Null(other));
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().Text(), "expected " + tf::types::TerraformTypeString(T().TerraformType()) + ", got " +
                                  tf::types::TerraformTypeString(other));
  // A default-constructed wire value, in contrast, is not refused for its type but becomes a null.
  auto untyped = T().ValueFromTerraform(tf::tftypes::Value());
  ASSERT_TRUE(untyped.has_value());
  EXPECT_TRUE(untyped->IsNull());
}

TYPED_TEST_P(GeneratedPair, RoundTripsThroughMsgpackInEveryState) {
  using T = typename TestFixture::T;
  using V = typename TestFixture::V;
  // The three states in order: null, unknown, and known with every member filled.
  const V values[] = {V(), TypeParam::Unknown(), TypeParam::Must(V::AttributeTypes(), TestFixture::Full())};
  for (const auto& value : values) {
    auto wire = value.ToTerraformValue();
    ASSERT_TRUE(wire.has_value()) << wire.error().Text();
    EXPECT_EQ(wire->type(), T().TerraformType());
    // Encoder and decoder are both given the pair's type, so the decoded value can be turned back
    // by the same type's ValueFromTerraform.
    std::string bytes = tf::tftypes::EncodeMsgpack(*wire, T().TerraformType());
    auto decoded = tf::tftypes::DecodeMsgpack(bytes, T().TerraformType());
    ASSERT_TRUE(decoded.has_value()) << decoded.error().Text();
    auto back = T().ValueFromTerraform(*decoded);
    ASSERT_TRUE(back.has_value()) << back.error().Text();
    // Checks the class apart from equality: the result must be the pair's value, not a plain
    // object.
    EXPECT_NE(back->template As<V>(), nullptr);
    EXPECT_TRUE(back->Equal(AnyValue(value))) << wire->ToDebugString();
  }
}

TYPED_TEST_P(GeneratedPair, Equality) {
  using V = typename TestFixture::V;
  const V known = TypeParam::Must(V::AttributeTypes(), TestFixture::Full());
  EXPECT_TRUE(V().Equal(V()));
  EXPECT_TRUE(TypeParam::Unknown().Equal(TypeParam::Unknown()));
  EXPECT_FALSE(V().Equal(TypeParam::Unknown()));
  EXPECT_TRUE(known.Equal(TypeParam::Must(V::AttributeTypes(), TestFixture::Full())));
  EXPECT_FALSE(known.Equal(V()));
  Diagnostics diags;
  // A pair's value differs from the plain object with the same content, just as their types differ
  // in NamesAndTypes.
  EXPECT_FALSE(known.Equal(known.ToObjectValue(diags)));
  // One member null instead of known makes another value.
  for (const auto& [name, type] : TestFixture::Types()) {
    // Starts from a full copy on each turn, so a single member differs from known and a failure
    // names the one that Equal overlooks.
    AttrValues attrs = TestFixture::Full();
    attrs[name] = *type.ValueFromTerraform(tf::tftypes::Value::Null(type.TerraformType()));
    EXPECT_FALSE(known.Equal(TypeParam::Must(V::AttributeTypes(), attrs))) << name;
  }
}

TYPED_TEST_P(GeneratedPair, ToObjectValueKeepsStateAndAttributeTypes) {
  using V = typename TestFixture::V;
  Diagnostics diags;
  ObjectValue null_object = V().ToObjectValue(diags);
  EXPECT_TRUE(null_object.IsNull());
  // A null or unknown object has no members to show, so its attribute types must come from the
  // pair's declaration.
  EXPECT_EQ(null_object.AttributeTypes(), V::AttributeTypes());
  ObjectValue unknown_object = TypeParam::Unknown().ToObjectValue(diags);
  EXPECT_TRUE(unknown_object.IsUnknown());
  EXPECT_EQ(unknown_object.AttributeTypes(), V::AttributeTypes());
  ObjectValue known = TypeParam::Must(V::AttributeTypes(), TestFixture::Full()).ToObjectValue(diags);
  EXPECT_TRUE(known.Equal(ObjectValue::Must(V::AttributeTypes(), TestFixture::Full())));
  // One diags collects from all three conversions, so this single check covers them all.
  EXPECT_TRUE(diags.empty());
}

// A collection member whose elements are not of the member's element type
// (ValueFromObject checks only the member's class) cannot go into the plain
// object: ToObjectValue reports it and gives an unknown object.
TYPED_TEST_P(GeneratedPair, ToObjectValueRebuildsCollectionMembers) {
  using T = typename TestFixture::T;
  for (const auto& [name, type] : TestFixture::Types()) {
    AnyValue odd;
    if (type.template As<tf::types::ListType>()) {
      // One bool element makes a list that is sound in itself but odd for the member, whose own
      // element type is taken to be something other than bool.
      odd = tf::types::ListValue::Must(tf::types::BoolType(), {tf::types::BoolValue::Known(true)});
    } else if (type.template As<tf::types::SetType>()) {
      odd = tf::types::SetValue::Must(tf::types::BoolType(), {tf::types::BoolValue::Known(true)});
    } else if (type.template As<tf::types::MapType>()) {
      odd = tf::types::MapValue::Must(tf::types::BoolType(), {{"k", tf::types::BoolValue::Known(true)}});
    } else {
      // Members that are not collections are passed over; a pair without any collection passes
      // with nothing checked.
      continue;
    }
    AttrTypes types = TestFixture::Types();
    AttrValues attrs = TestFixture::Full();
    // The plain object must declare the odd type too, or Object would fail before the pair's code
    // is reached.
    types[name] = odd.Type();
    attrs[name] = odd;
    Diagnostics diags;
    auto v = T().ValueFromObject(TestFixture::Object(types, attrs), diags);
    // Must succeed: the member is still a list, set or map as declared, and the element type is
    // not looked at until the conversion below.
    ASSERT_TRUE(v.has_value()) << name;
    ObjectValue object = v->template As<typename TestFixture::V>()->ToObjectValue(diags);
    EXPECT_TRUE(object.IsUnknown()) << name;
    EXPECT_TRUE(diags.HasError()) << name;
  }
}

// Each TYPED_TEST_P above must be named here: GoogleTest aborts the run over a test left out, and
// a name without a test does not compile. A test added here runs for every pair in every list that
// instantiates the suite.
REGISTER_TYPED_TEST_SUITE_P(GeneratedPair,
                            NamesAndTypes,
                            States,
                            ValueFromObjectStopsAtTheFirstMissingMember,
                            ValueFromObjectReportsEveryMemberOfAnotherClass,
                            KnownValueKeepsMemberStates,
                            ConstructorTexts,
                            MustStopsOnAFaultOfTheProvider,
                            ValueFromTerraformRefusesOtherObjectTypes,
                            RoundTripsThroughMsgpackInEveryState,
                            Equality,
                            ToObjectValueKeepsStateAndAttributeTypes,
                            ToObjectValueRebuildsCollectionMembers);

}  // namespace codegen_pairs

#endif  // VELMORA_CODEGEN_PAIRS_SUITE_H_
