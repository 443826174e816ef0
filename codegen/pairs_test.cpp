// The behaviour every generated nested-object pair must have, checked over
// every pair of every generated module (the list below is the one place that
// names them). Member values are made from each pair's AttributeTypes(), so
// the checks need nothing per pair.
#include <gtest/gtest.h>

#include <string>

#include "codegen/generated/resource_alarm.h"
#include "codegen/generated/resource_asg_auto_scaling_group.h"
#include "codegen/generated/resource_asg_launch_template.h"
#include "codegen/generated/resource_asg_launch_template_version.h"
#include "codegen/generated/resource_db_blue_green_deployment.h"
#include "codegen/generated/resource_db_instance.h"
#include "codegen/generated/resource_dns_record_set.h"
#include "codegen/generated/resource_image_from_snapshot.h"
#include "codegen/generated/resource_instance.h"
#include "codegen/generated/resource_load_balancer.h"
#include "codegen/generated/resource_organization.h"
#include "codegen/generated/resource_sample.h"
#include "codegen/generated/resource_security_group.h"
#include "codegen/generated/resource_storage_class.h"
#include "codegen/generated/resource_subnet.h"
#include "codegen/generated/resource_target_group.h"
#include "codegen/generated/resource_vpc.h"
#include "framework/tftypes/msgpack.h"
#include "framework/types/collection.h"
#include "framework/types/object.h"
#include "framework/types/primitive.h"

namespace {

using tf::diag::Diagnostics;
using tf::types::AnyType;
using tf::types::AnyValue;
using tf::types::AttrTypes;
using tf::types::AttrValues;
using tf::types::ObjectValue;

// Gathers one generated module's type, value class and three free constructors under fixed names,
// so that a typed test can write TypeParam::Must without knowing the module. The constructors are
// constant template arguments, so the wrappers below call them directly and a Pair holds no state.
template <typename T, typename V, auto kNew, auto kMust, auto kUnknown>
struct Pair {
  using Type = T;
  using Value = V;
  static V New(const AttrTypes& types, const AttrValues& attrs, Diagnostics& diags) {
    return kNew(types, attrs, diags);
  }
  // Takes no diagnostics: a bad attribute set ends the process here, so the tests that read error
  // texts go through New.
  static V Must(const AttrTypes& types, const AttrValues& attrs) { return kMust(types, attrs); }
  static V Unknown() { return kUnknown(); }
};

// Pastes together the names a generated module has to follow: (resource_vpc, OwnedBy) becomes
// OwnedByType, OwnedByValue, NewOwnedByValue, NewOwnedByValueMust and NewOwnedByValueUnknown, all
// in resource_vpc. A module that strays from this naming does not compile in the list below.
#define VELMORA_PAIR(ns, name) \
  Pair<ns::name##Type, ns::name##Value, &ns::New##name##Value, &ns::New##name##ValueMust, &ns::New##name##ValueUnknown>

// Every pair of every generated module.
using AllPairs = ::testing::Types<VELMORA_PAIR(resource_alarm, OwnedBy),
                                  VELMORA_PAIR(resource_asg_auto_scaling_group, HealthCheck),
                                  VELMORA_PAIR(resource_asg_auto_scaling_group, Listener),
                                  VELMORA_PAIR(resource_asg_auto_scaling_group, LoadBalancer),
                                  VELMORA_PAIR(resource_asg_launch_template, MetadataOptions),
                                  VELMORA_PAIR(resource_asg_launch_template, Version),
                                  VELMORA_PAIR(resource_asg_launch_template_version, MetadataOptions),
                                  VELMORA_PAIR(resource_db_blue_green_deployment, GreenEndpoint),
                                  VELMORA_PAIR(resource_db_blue_green_deployment, OldEndpoint),
                                  VELMORA_PAIR(resource_db_blue_green_deployment, Target),
                                  VELMORA_PAIR(resource_db_instance, Endpoint),
                                  VELMORA_PAIR(resource_db_instance, MasterUserSecret),
                                  VELMORA_PAIR(resource_dns_record_set, AliasTarget),
                                  VELMORA_PAIR(resource_dns_record_set, Records),
                                  VELMORA_PAIR(resource_image_from_snapshot, ClassCopies),
                                  VELMORA_PAIR(resource_instance, MetadataOptions),
                                  VELMORA_PAIR(resource_load_balancer, OwnedBy),
                                  VELMORA_PAIR(resource_organization, BillingContact),
                                  VELMORA_PAIR(resource_sample, Endpoints),
                                  VELMORA_PAIR(resource_sample, Health),
                                  VELMORA_PAIR(resource_sample, Owner),
                                  VELMORA_PAIR(resource_security_group, OwnedBy),
                                  VELMORA_PAIR(resource_storage_class, Qos),
                                  VELMORA_PAIR(resource_subnet, OwnedBy),
                                  VELMORA_PAIR(resource_target_group, OwnedBy),
                                  VELMORA_PAIR(resource_vpc, OwnedBy)>;

#undef VELMORA_PAIR

// A known value of an attribute type, with content (a collection holds one
// element, an object a full set of attributes).
AnyValue Sample(const AnyType& type);

// Calls Sample for the attributes while Sample calls back here for object types, hence the
// declaration above. The result has exactly the names in `types`, neither fewer nor more, which is
// what the pair constructors demand.
AttrValues SampleMembers(const AttrTypes& types) {
  AttrValues out;
  for (const auto& [name, type] : types) out.emplace(name, Sample(type));
  return out;
}

// Tries the type classes one after another and builds the matching value, going down into element
// and attribute types until it meets primitives: a list of strings becomes a list holding one "x".
// An attribute class that is new to the generated modules needs a branch here.
AnyValue Sample(const AnyType& type) {
  using namespace tf::types;
  if (type.As<StringType>()) return StringValue::Known("x");
  if (type.As<Int64Type>()) return Int64Value::Known(7);
  if (type.As<BoolType>()) return BoolValue::Known(true);
  if (type.As<Float64Type>()) return Float64Value::Known(1.5);
  if (type.As<NumberType>()) return NumberValue::Known(tf::tftypes::Number::FromDouble(2));
  if (const auto* l = type.As<ListType>()) return ListValue::Must(l->ElementType(), {Sample(l->ElementType())});
  if (const auto* s = type.As<SetType>()) return SetValue::Must(s->ElementType(), {Sample(s->ElementType())});
  if (const auto* m = type.As<MapType>()) return MapValue::Must(m->ElementType(), {{"k", Sample(m->ElementType())}});
  if (const auto* o = type.As<ObjectType>()) return ObjectValue::Must(o->AttributeTypes(), SampleMembers(o->AttributeTypes()));
  // ADD_FAILURE marks the test as failed without leaving it, so the caller goes on with an empty
  // AnyValue. When later checks fail too, this message is the one to look at first.
  ADD_FAILURE() << "no sample for " << type.String();
  return {};
}

// A known value of another class than the type's, for the wrong-type checks.
AnyValue OtherClass(const AnyType& type) {
  // Strings need their own answer because the default wrong value is itself a string: a string
  // attribute gets false, while an int64 or a list attribute gets "wrong".
  if (type.As<tf::types::StringType>()) return tf::types::BoolValue::Known(false);
  return tf::types::StringValue::Known("wrong");
}

// Derives names, types and sample values from the pair itself and builds them afresh on each call,
// so a test may erase or replace entries without disturbing later calls. Tests reach the helpers
// through TestFixture because the base class depends on a template parameter.
template <typename P>
class GeneratedPair : public ::testing::Test {
 protected:
  using T = typename P::Type;
  using V = typename P::Value;

  // A default-constructed value is enough, as the tests rely on String() of a null value being the
  // bare class name. The expected error texts are put together from it.
  static std::string Name() { return V().String(); }  // "MetadataOptionsValue"
  static AttrTypes Types() { return V::AttributeTypes(); }
  static AttrValues Full() { return SampleMembers(Types()); }
  // The expectation guards the tests' own setup: `types` and `attrs` must agree, so a test that
  // removes or swaps an attribute has to change both maps before calling this.
  static ObjectValue Object(const AttrTypes& types, const AttrValues& attrs) {
    Diagnostics diags;
    ObjectValue o = ObjectValue::New(types, attrs, diags);
    EXPECT_FALSE(diags.HasError());
    return o;
  }
};

// Runs the typed tests below once for each entry of AllPairs, with TypeParam as the Pair. It has
// to stand before the first of them.
TYPED_TEST_SUITE(GeneratedPair, AllPairs);

// A pair type and a plain object type of the same attributes share one wire type, yet must not be
// equal. Both directions are tried because the two classes each answer Equal for themselves.
TYPED_TEST(GeneratedPair, NamesAndTypes) {
  using T = typename TestFixture::T;
  using V = typename TestFixture::V;
  const std::string name = TestFixture::Name();
  // Must hold before the last five letters are cut off: "MetadataOptionsValue" has 20 characters,
  // the first 15 give "MetadataOptions", and the type is then expected to print
  // "MetadataOptionsType".
  ASSERT_TRUE(name.ends_with("Value"));
  const std::string stem = name.substr(0, name.size() - 5);
  EXPECT_EQ(T().String(), stem + "Type");
  EXPECT_TRUE(V().TypeName().ends_with("." + name)) << V().TypeName();
  EXPECT_TRUE(T().Equal(T(V::AttributeTypes())));
  EXPECT_TRUE(V().Type().Equal(AnyType(T())));
  EXPECT_EQ(T().TerraformType(), tf::types::ObjectTerraformType(V::AttributeTypes()));
  EXPECT_FALSE(T().Equal(tf::types::ObjectType(V::AttributeTypes())));
  EXPECT_FALSE(tf::types::ObjectType(V::AttributeTypes()).Equal(T()));
  // Equality depends on the attributes as well as on the class. Erasing begin() requires a pair
  // with at least one attribute, as do the other tests that use the first one.
  AttrTypes fewer = V::AttributeTypes();
  fewer.erase(fewer.begin());
  EXPECT_FALSE(T().Equal(T(fewer)));
}

TYPED_TEST(GeneratedPair, States) {
  using T = typename TestFixture::T;
  using V = typename TestFixture::V;
  // A value nobody has filled in must read as null, not as unknown.
  EXPECT_TRUE(V().IsNull());
  EXPECT_FALSE(V().IsUnknown());
  EXPECT_TRUE(TypeParam::Unknown().IsUnknown());
  EXPECT_TRUE(T().ValueType().IsNull());
  // IsNull would hold for a plain null object too; the cast shows that the value has the pair's
  // own class.
  EXPECT_NE(T().ValueType().template As<V>(), nullptr);
  V known = TypeParam::Must(V::AttributeTypes(), TestFixture::Full());
  EXPECT_FALSE(known.IsNull());
  EXPECT_FALSE(known.IsUnknown());
}

// Leaves out one attribute per pass, so each name has its turn as the missing one. For a pair of
// id and kind, one pass expects "id is missing from object" and the other "kind is missing from
// object", each as the sole diagnostic.
TYPED_TEST(GeneratedPair, ValueFromObjectStopsAtTheFirstMissingMember) {
  using T = typename TestFixture::T;
  for (const auto& [missing, type] : TestFixture::Types()) {
    AttrTypes types = TestFixture::Types();
    AttrValues attrs = TestFixture::Full();
    // The attribute leaves both maps because the plain object has to be valid in itself; the fault
    // should surface in ValueFromObject and not in the setup.
    types.erase(missing);
    attrs.erase(missing);
    Diagnostics diags;
    EXPECT_FALSE(T().ValueFromObject(TestFixture::Object(types, attrs), diags).has_value());
    // Fatal on a mismatch, since the next lines index diags[0].
    ASSERT_EQ(diags.size(), 1u) << missing;
    EXPECT_EQ(diags[0].summary, "Attribute Missing");
    EXPECT_EQ(diags[0].detail, missing + " is missing from object");
  }
  // A null object has no members: the first one is reported.
  Diagnostics diags;
  // With several attributes this is the case that shows the stop: all of them are absent, yet a
  // single diagnostic comes back.
  EXPECT_FALSE(T().ValueFromObject(ObjectValue::Null(TestFixture::Types()), diags).has_value());
  ASSERT_EQ(diags.size(), 1u);
  EXPECT_EQ(diags[0].detail, TestFixture::Types().begin()->first + " is missing from object");
}

// Unlike a missing member, a member of the wrong class does not end the reading, so one call has
// to yield a diagnostic per attribute. The plain object is still well formed, because its types
// are taken from the mismatched values.
TYPED_TEST(GeneratedPair, ValueFromObjectReportsEveryMemberOfAnotherClass) {
  using T = typename TestFixture::T;
  AttrTypes types;
  AttrValues attrs;
  for (const auto& [name, type] : TestFixture::Types()) {
    AnyValue other = OtherClass(type);
    types.emplace(name, other.Type());
    attrs.emplace(name, other);
  }
  Diagnostics diags;
  EXPECT_FALSE(T().ValueFromObject(TestFixture::Object(types, attrs), diags).has_value());
  ASSERT_EQ(diags.size(), TestFixture::Types().size());
  // Walks the diagnostics along with the attributes, so the order of the reports is checked too.
  // For a string attribute the text must name the string value class as expected and the bool
  // value class as given.
  size_t i = 0;
  for (const auto& [name, type] : TestFixture::Types()) {
    EXPECT_EQ(diags[i].summary, "Attribute Wrong Type");
    EXPECT_EQ(diags[i].detail, name + " expected to be " + type.ValueType().TypeName() +
                                   ", was: " + attrs.at(name).TypeName());
    ++i;
  }
}

TYPED_TEST(GeneratedPair, KnownValueKeepsMemberStates) {
  using T = typename TestFixture::T;
  using V = typename TestFixture::V;
  // Members null and unknown in turn inside a known object.
  AttrValues attrs;
  // With three attributes the first is null, the second unknown and the third null again. A pair
  // with a single attribute meets just the null case.
  bool null = true;
  for (const auto& [name, type] : TestFixture::Types()) {
    Diagnostics ignored;
    auto wire = tf::tftypes::Value::Null(type.TerraformType());
    if (!null) wire = tf::tftypes::Value::Unknown(type.TerraformType());
    // Going through the type's own conversion gives a value of the right class without a branch
    // per class. The result is dereferenced unchecked, which relies on a type accepting null and
    // unknown of its own wire type.
    attrs.emplace(name, *type.ValueFromTerraform(wire));
    null = !null;
  }
  Diagnostics diags;
  auto v = T().ValueFromObject(TestFixture::Object(TestFixture::Types(), attrs), diags);
  ASSERT_TRUE(v.has_value());
  EXPECT_TRUE(diags.empty());
  const V* value = v->template As<V>();
  ASSERT_NE(value, nullptr);
  // The states of the members must not spread to the whole: an object full of nulls and unknowns
  // is itself known.
  EXPECT_FALSE(value->IsNull());
  EXPECT_FALSE(value->IsUnknown());
  ObjectValue back = value->ToObjectValue(diags);
  EXPECT_TRUE(diags.empty());
  // Comparing with an object built from the same input shows that no member changed its state on
  // the way into the pair and out again.
  EXPECT_TRUE(back.Equal(TestFixture::Object(TestFixture::Types(), attrs))) << back.String();
}

// Each block spoils a full attribute set in one way and expects an unknown value with one
// diagnostic; the last lines are the control with an unspoiled set. A change to the generated
// wording has to be made here as well.
TYPED_TEST(GeneratedPair, ConstructorTexts) {
  const std::string n = TestFixture::Name();
  const AttrTypes types = TestFixture::Types();
  const std::string first = types.begin()->first;
  {
    AttrValues extra = TestFixture::Full();
    // The name must not be an attribute of a listed pair, or the set would hold nothing extra.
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
    wrong[first] = OtherClass(types.at(first));
    Diagnostics diags;
    EXPECT_TRUE(TypeParam::New(types, wrong, diags).IsUnknown());
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_EQ(diags[0].summary, "Invalid " + n + " Attribute Type");
    // Just the opening and the ending are compared, so the wording between them is left open.
    EXPECT_TRUE(diags[0].detail.starts_with("While creating a " + n + " value, an invalid attribute value was "
                                            "detected. A " + n + " must use a matching attribute type for the value."))
        << diags[0].detail;
    // The attribute is named twice, first with its declared type and then with the type of the
    // value put in. For a string attribute the second one is the bool type, as OtherClass chose
    // it.
    EXPECT_TRUE(diags[0].detail.ends_with(
        "\n\n" + n + " Attribute Name (" + first + ") Expected Type: " + types.at(first).String() + "\n" + n +
        " Attribute Name (" + first + ") Given Type: " + wrong[first].Type().String()))
        << diags[0].detail;
  }
  {
    // `types` still asks for the erased attribute, which is what makes it missing. An attribute
    // without content has to be passed as a null value instead.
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
  EXPECT_FALSE(TypeParam::New(types, TestFixture::Full(), diags).IsUnknown());
  EXPECT_TRUE(diags.empty());
}

// EXPECT_DEATH runs the call in a child process and matches the pattern against its error output,
// so the test process lives on. The parentheses are escaped because the pattern is a regular
// expression; for OwnedByValue it looks for "NewOwnedByValueMust received error(s)".
TYPED_TEST(GeneratedPair, MustStopsOnAFaultOfTheProvider) {
  AttrValues missing = TestFixture::Full();
  missing.erase(missing.begin());
  const std::string must = "New" + TestFixture::Name() + "Must received error\\(s\\)";
  EXPECT_DEATH(TypeParam::Must(TestFixture::Types(), missing), must);
}

// Takes the pair's wire type with one attribute more. The value is null and must still be refused:
// the types are compared before the state is looked at, so a null of another object type does not
// pass for a null of this one.
TYPED_TEST(GeneratedPair, ValueFromTerraformRefusesOtherObjectTypes) {
  using T = typename TestFixture::T;
  std::map<std::string, tf::tftypes::Type> wire;
  for (const auto& [name, type] : TestFixture::Types()) wire.emplace(name, type.TerraformType());
  wire.emplace("zz_extra", tf::tftypes::Type::String());
  auto other = tf::tftypes::Type::Object(wire);
  auto r = T().ValueFromTerraform(tf::tftypes::Value::Null(other));
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().Text(), "expected " + tf::types::TerraformTypeString(T().TerraformType()) + ", got " +
                                  tf::types::TerraformTypeString(other));
  // A value without a type is the exception, read as null before types are compared.
  auto untyped = T().ValueFromTerraform(tf::tftypes::Value());
  ASSERT_TRUE(untyped.has_value());
  EXPECT_TRUE(untyped->IsNull());
}

// Takes a null, an unknown and a full known value to the wire form, on to msgpack bytes and all
// the way back.
TYPED_TEST(GeneratedPair, RoundTripsThroughMsgpackInEveryState) {
  using T = typename TestFixture::T;
  using V = typename TestFixture::V;
  const V values[] = {V(), TypeParam::Unknown(), TypeParam::Must(V::AttributeTypes(), TestFixture::Full())};
  for (const auto& value : values) {
    auto wire = value.ToTerraformValue();
    ASSERT_TRUE(wire.has_value()) << wire.error().Text();
    // Holds for null and unknown as well, which must carry the full object type although they have
    // no members.
    EXPECT_EQ(wire->type(), T().TerraformType());
    // The type goes into the decoder as well, since a msgpack nil does not say which object type
    // it is a null of.
    std::string bytes = tf::tftypes::EncodeMsgpack(*wire, T().TerraformType());
    auto decoded = tf::tftypes::DecodeMsgpack(bytes, T().TerraformType());
    ASSERT_TRUE(decoded.has_value()) << decoded.error().Text();
    auto back = T().ValueFromTerraform(*decoded);
    ASSERT_TRUE(back.has_value()) << back.error().Text();
    // Checks the class apart from the content, so a plain object with the right members would not
    // do.
    EXPECT_NE(back->template As<V>(), nullptr);
    EXPECT_TRUE(back->Equal(AnyValue(value))) << wire->ToDebugString();
  }
}

TYPED_TEST(GeneratedPair, Equality) {
  using V = typename TestFixture::V;
  // Known values compare by content: the copy built further down from a fresh attribute set has to
  // equal this one.
  const V known = TypeParam::Must(V::AttributeTypes(), TestFixture::Full());
  EXPECT_TRUE(V().Equal(V()));
  EXPECT_TRUE(TypeParam::Unknown().Equal(TypeParam::Unknown()));
  EXPECT_FALSE(V().Equal(TypeParam::Unknown()));
  EXPECT_TRUE(known.Equal(TypeParam::Must(V::AttributeTypes(), TestFixture::Full())));
  EXPECT_FALSE(known.Equal(V()));
  Diagnostics diags;
  // The plain object has the same members but another class, and that alone makes it unequal.
  EXPECT_FALSE(known.Equal(known.ToObjectValue(diags)));
  // One member null instead of known makes another value.
  for (const auto& [name, type] : TestFixture::Types()) {
    // Starts from the full set on each pass, so a single member differs. An Equal that left a
    // member out of the comparison would fail here with that member's name.
    AttrValues attrs = TestFixture::Full();
    attrs[name] = *type.ValueFromTerraform(tf::tftypes::Value::Null(type.TerraformType()));
    EXPECT_FALSE(known.Equal(TypeParam::Must(V::AttributeTypes(), attrs))) << name;
  }
}

// The attribute types have to survive even where there are no members to infer them from, so null
// and unknown objects are asked for them as well.
TYPED_TEST(GeneratedPair, ToObjectValueKeepsStateAndAttributeTypes) {
  using V = typename TestFixture::V;
  Diagnostics diags;
  ObjectValue null_object = V().ToObjectValue(diags);
  EXPECT_TRUE(null_object.IsNull());
  EXPECT_EQ(null_object.AttributeTypes(), V::AttributeTypes());
  ObjectValue unknown_object = TypeParam::Unknown().ToObjectValue(diags);
  EXPECT_TRUE(unknown_object.IsUnknown());
  EXPECT_EQ(unknown_object.AttributeTypes(), V::AttributeTypes());
  ObjectValue known = TypeParam::Must(V::AttributeTypes(), TestFixture::Full()).ToObjectValue(diags);
  EXPECT_TRUE(known.Equal(ObjectValue::Must(V::AttributeTypes(), TestFixture::Full())));
  // One collector serves all three conversions, so this shows that none of them reported anything.
  EXPECT_TRUE(diags.empty());
}

// A collection member whose elements are not of the member's element type
// (ValueFromObject checks only the member's class) cannot go into the plain
// object: ToObjectValue reports it and gives an unknown object.
TYPED_TEST(GeneratedPair, ToObjectValueRebuildsCollectionMembers) {
  using T = typename TestFixture::T;
  // Bool elements serve as the odd content, so the test counts on the pairs' collections having
  // some other element type; bools would fit and leave the object known. Members that are not
  // collections are skipped, and a pair without collections passes with nothing checked.
  for (const auto& [name, type] : TestFixture::Types()) {
    AnyValue odd;
    if (type.template As<tf::types::ListType>()) {
      odd = tf::types::ListValue::Must(tf::types::BoolType(), {tf::types::BoolValue::Known(true)});
    } else if (type.template As<tf::types::SetType>()) {
      odd = tf::types::SetValue::Must(tf::types::BoolType(), {tf::types::BoolValue::Known(true)});
    } else if (type.template As<tf::types::MapType>()) {
      odd = tf::types::MapValue::Must(tf::types::BoolType(), {{"k", tf::types::BoolValue::Known(true)}});
    } else {
      continue;
    }
    // The odd type is declared along with the odd value, which keeps the plain object valid, so
    // the mismatch first matters when the pair value is converted back.
    AttrTypes types = TestFixture::Types();
    AttrValues attrs = TestFixture::Full();
    types[name] = odd.Type();
    attrs[name] = odd;
    Diagnostics diags;
    auto v = T().ValueFromObject(TestFixture::Object(types, attrs), diags);
    ASSERT_TRUE(v.has_value()) << name;
    ObjectValue object = v->template As<typename TestFixture::V>()->ToObjectValue(diags);
    // For a list of strings the rebuild offers the element true to a list of string type, which
    // reports an error, and the whole object turns unknown rather than just the one member.
    EXPECT_TRUE(object.IsUnknown()) << name;
    EXPECT_TRUE(diags.HasError()) << name;
  }
}

}  // namespace

namespace {

// The three network modules each hold their own owner pair: the same
// attributes, yet one module's type or value never equals another's.
TEST(GeneratedOwnedBy, PairsOfDifferentModulesAreNeverEqual) {
  using tf::types::StringValue;
  // One attribute set feeds all three constructors, so the content cannot be what makes the values
  // differ.
  const AttrValues attrs = {{"id", StringValue::Known("asg-1")}, {"kind", StringValue::Known("auto-scaling-group")}};
  const auto vpc = resource_vpc::NewOwnedByValueMust(resource_vpc::OwnedByValue::AttributeTypes(), attrs);
  const auto subnet = resource_subnet::NewOwnedByValueMust(resource_subnet::OwnedByValue::AttributeTypes(), attrs);
  const auto group =
      resource_security_group::NewOwnedByValueMust(resource_security_group::OwnedByValue::AttributeTypes(), attrs);
  // The control: two values of one module with this content are equal, so the failures to match
  // below come from the classes.
  EXPECT_TRUE(vpc.Equal(resource_vpc::NewOwnedByValueMust(resource_vpc::OwnedByValue::AttributeTypes(), attrs)));
  // The comparisons form a ring, vpc to subnet to group and back to vpc, so any two of the modules
  // meet once, in one direction.
  EXPECT_FALSE(vpc.Equal(subnet));
  EXPECT_FALSE(subnet.Equal(group));
  EXPECT_FALSE(group.Equal(vpc));
  EXPECT_FALSE(resource_vpc::OwnedByType().Equal(resource_subnet::OwnedByType()));
  EXPECT_FALSE(resource_subnet::OwnedByType().Equal(resource_security_group::OwnedByType()));
  EXPECT_FALSE(resource_security_group::OwnedByType().Equal(resource_vpc::OwnedByType()));
}

// The load-balancing modules hold a pair each: the same texts, two types.
TEST(GeneratedOwnedBy, LoadBalancerAndTargetGroupPairsAreDistinct) {
  using tf::types::StringValue;
  const AttrValues attrs = {{"id", StringValue::Known("asg-1")}, {"kind", StringValue::Known("auto-scaling-group")}};
  const auto lb =
      resource_load_balancer::NewOwnedByValueMust(resource_load_balancer::OwnedByValue::AttributeTypes(), attrs);
  const auto tg = resource_target_group::NewOwnedByValueMust(resource_target_group::OwnedByValue::AttributeTypes(), attrs);
  // Both pairs print the same text, so String() cannot tell the modules apart; the Equal checks
  // that follow have to go by the class.
  EXPECT_EQ(lb.String(), tg.String());
  EXPECT_EQ(resource_load_balancer::OwnedByType().String(), "OwnedByType");
  EXPECT_EQ(resource_target_group::OwnedByType().String(), "OwnedByType");
  EXPECT_FALSE(lb.Equal(tg));
  EXPECT_FALSE(tg.Equal(lb));
  EXPECT_FALSE(resource_load_balancer::OwnedByType().Equal(resource_target_group::OwnedByType()));
  EXPECT_FALSE(lb.Equal(resource_vpc::NewOwnedByValueMust(resource_vpc::OwnedByValue::AttributeTypes(), attrs)));
}

// The launch template and its version resource each hold a metadata options
// pair of the same attributes; neither module's type or value equals the
// other's.
TEST(GeneratedMetadataOptions, PairsOfTheTwoTemplateModulesAreNeverEqual) {
  using tf::types::Int64Value;
  using tf::types::StringValue;
  // The null member is part of the content on both sides. The comparison within one module below
  // shows that two nulls count as equal, so it does not explain the inequality between modules.
  const AttrValues attrs = {{"http_endpoint", StringValue::Known("enabled")},
                            {"http_put_response_hop_limit", Int64Value::Known(2)},
                            {"http_tokens", StringValue::Known("required")},
                            {"instance_metadata_tags", StringValue::Null()}};
  namespace lt = resource_asg_launch_template;
  namespace ltv = resource_asg_launch_template_version;
  const auto of_template = lt::NewMetadataOptionsValueMust(lt::MetadataOptionsValue::AttributeTypes(), attrs);
  const auto of_version = ltv::NewMetadataOptionsValueMust(ltv::MetadataOptionsValue::AttributeTypes(), attrs);
  EXPECT_TRUE(of_template.Equal(lt::NewMetadataOptionsValueMust(lt::MetadataOptionsValue::AttributeTypes(), attrs)));
  EXPECT_FALSE(of_template.Equal(of_version));
  EXPECT_FALSE(of_version.Equal(of_template));
  EXPECT_FALSE(lt::MetadataOptionsType().Equal(ltv::MetadataOptionsType()));
  EXPECT_FALSE(ltv::MetadataOptionsType().Equal(lt::MetadataOptionsType()));
  Diagnostics diags;
  // The plain object made from the very same value is unequal too, as it has lost the pair's
  // class.
  EXPECT_FALSE(of_template.Equal(of_template.ToObjectValue(diags)));
}

}  // namespace
