// A nested-object type and value pair written the way the generated ones
// are, and the behaviour every such pair must have.
#include <gtest/gtest.h>

#include "framework/tftypes/msgpack.h"
#include "framework/types/collection.h"
#include "framework/types/object.h"
#include "framework/types/primitive.h"

namespace tf::types {
namespace {

class MetadataOptionsValue;

// The three conversion methods are defined further down because they build a MetadataOptionsValue,
// and that class in turn builds this one in its Type(). Defining them inline here would need the
// value class before it is complete.
class MetadataOptionsType final : public ObjectType {
 public:
  explicit MetadataOptionsType(AttrTypes attribute_types) : ObjectType(std::move(attribute_types)) {}
  // The cast accepts only this class, so a plain ObjectType with the same attributes is refused.
  // ObjectType::Equal compares typeid, which gives the same answer when the operands are swapped.
  bool Equal(const AttrType& other) const override {
    const auto* o = dynamic_cast<const MetadataOptionsType*>(&other);
    return o != nullptr && SameAttributeTypes(*o);
  }
  std::string String() const override { return "MetadataOptionsType"; }
  AnyValue ValueType() const override;
  base::Result<AnyValue> ValueFromTerraform(const tftypes::Value& v) const override;
  std::optional<AnyValue> ValueFromObject(const ObjectValue& object, diag::Diagnostics& diags) const override;
};

// A null, unknown or known object whose members are separate values with states of their own. The
// members mean something only while state_ is known; in the other two states they stay at their
// defaults, so the methods look at state_ before reading them.
class MetadataOptionsValue final : public ObjectValuable {
 public:
  StringValue HttpEndpoint;
  Int64Value HttpPutResponseHopLimit;
  StringValue HttpTokens;
  StringValue InstanceMetadataTags;

  // The one source of the attribute names and types for Type(), the wire type and ToObjectValue.
  // The names are repeated in TakeMembers, ToTerraformValue and ToObjectValue, so adding or
  // renaming an attribute means changing all four places together.
  static AttrTypes AttributeTypes() {
    return {{"http_endpoint", StringType()},
            {"http_put_response_hop_limit", Int64Type()},
            {"http_tokens", StringType()},
            {"instance_metadata_tags", StringType()}};
  }

  // The attribute check shared by ValueFromObject and NewMetadataOptionsValue;
  // false when a member is missing.
  static bool TakeMembers(const AttrValues& attrs, MetadataOptionsValue& v, diag::Diagnostics& diags) {
    // The && chain stops at the first missing member, so at most one "Attribute Missing" is
    // reported. A member of the wrong class still yields true and the chain goes on, which means a
    // true result does not prove success: callers must look at the diagnostics as well.
    return TakeAttribute(attrs, "http_endpoint", v.HttpEndpoint, diags) &&
           TakeAttribute(attrs, "http_put_response_hop_limit", v.HttpPutResponseHopLimit, diags) &&
           TakeAttribute(attrs, "http_tokens", v.HttpTokens, diags) &&
           TakeAttribute(attrs, "instance_metadata_tags", v.InstanceMetadataTags, diags);
  }

  static MetadataOptionsValue Unknown() {
    MetadataOptionsValue v;
    v.state_ = ValueState::kUnknown;
    return v;
  }
  // Only sets the state and checks nothing. Both callers run TakeMembers first and come here only
  // when it was complete and added no error.
  static MetadataOptionsValue Known(MetadataOptionsValue v) {
    v.state_ = ValueState::kKnown;
    return v;
  }

  // Built from the static attribute types, so each value reports the same four attributes whatever
  // its state and however it was made.
  AnyType Type() const override { return MetadataOptionsType(AttributeTypes()); }
  // Null and unknown values still carry the full object type. ValueFromTerraform compares that
  // type before it looks at the state, so a bare null of another type would not convert back.
  base::Result<tftypes::Value> ToTerraformValue() const override {
    tftypes::Type type = ObjectTerraformType(AttributeTypes());
    if (state_ == ValueState::kNull) return tftypes::Value::Null(type);
    if (state_ == ValueState::kUnknown) return tftypes::Value::Unknown(type);
    std::map<std::string, tftypes::Value> wire;
    // Pointers to the base class let one loop cover members of different classes through the
    // virtual ToTerraformValue, without slicing them. The first member that fails to convert ends
    // the whole conversion with its error.
    for (auto [name, member] : std::initializer_list<std::pair<const char*, const AttrValue*>>{
             {"http_endpoint", &HttpEndpoint},
             {"http_put_response_hop_limit", &HttpPutResponseHopLimit},
             {"http_tokens", &HttpTokens},
             {"instance_metadata_tags", &InstanceMetadataTags}}) {
      auto v = member->ToTerraformValue();
      if (!v) return std::unexpected(v.error());
      wire.emplace(name, std::move(*v));
    }
    return tftypes::Value::MakeObject(type, std::move(wire));
  }
  bool Equal(const AttrValue& other) const override {
    const auto* o = dynamic_cast<const MetadataOptionsValue*>(&other);
    // A failed cast covers other classes, including a plain ObjectValue with the same content. The
    // state comparison comes next, so null and unknown are never equal to each other.
    if (o == nullptr || o->state_ != state_) return false;
    // Two nulls or two unknowns are equal without a look at the members, which carry no
    // information in those states.
    if (state_ != ValueState::kKnown) return true;
    return HttpEndpoint.Equal(o->HttpEndpoint) && HttpPutResponseHopLimit.Equal(o->HttpPutResponseHopLimit) &&
           HttpTokens.Equal(o->HttpTokens) && InstanceMetadataTags.Equal(o->InstanceMetadataTags);
  }
  bool IsNull() const override { return state_ == ValueState::kNull; }
  bool IsUnknown() const override { return state_ == ValueState::kUnknown; }
  std::string String() const override { return "MetadataOptionsValue"; }
  std::string TypeName() const override { return "resource_instance.MetadataOptionsValue"; }
  // The state carries over, and null and unknown results keep the four attribute types. For a
  // known value ObjectValue::New checks the members against those types again; the member classes
  // are fixed by the fields, so each one matches its entry.
  ObjectValue ToObjectValue(diag::Diagnostics& diags) const override {
    if (state_ == ValueState::kNull) return ObjectValue::Null(AttributeTypes());
    if (state_ == ValueState::kUnknown) return ObjectValue::Unknown(AttributeTypes());
    return ObjectValue::New(AttributeTypes(),
                            {{"http_endpoint", HttpEndpoint},
                             {"http_put_response_hop_limit", HttpPutResponseHopLimit},
                             {"http_tokens", HttpTokens},
                             {"instance_metadata_tags", InstanceMetadataTags}},
                            diags);
  }

 private:
  // Null by default, so MetadataOptionsValue() is the null value that the conversion methods
  // return. Unknown() and Known() are the places that change it.
  ValueState state_ = ValueState::kNull;
};

// Works in two stages: CheckAttributeValues compares the whole map with the given types and
// reports each mismatch, then TakeMembers copies the values into typed fields. A failure in either
// stage gives an unknown value, so callers must read diags to tell that from a value that is
// really unknown.
MetadataOptionsValue NewMetadataOptionsValue(const AttrTypes& types, const AttrValues& attrs,
                                             diag::Diagnostics& diags) {
  if (!CheckAttributeValues("MetadataOptionsValue", types, attrs, diags)) {
    return MetadataOptionsValue::Unknown();
  }
  MetadataOptionsValue v;
  // Errors are collected apart from diags, which may already hold errors from earlier work.
  // Testing diags itself would turn good input into an unknown value.
  diag::Diagnostics local;
  bool complete = MetadataOptionsValue::TakeMembers(attrs, v, local);
  diags.Append(local);
  // Both tests are needed. If types declares http_put_response_hop_limit as a string and attrs
  // holds a StringValue, the first stage passes and TakeMembers returns true, yet the Int64Value
  // field was not filled; only HasError shows it.
  if (!complete || local.HasError()) return MetadataOptionsValue::Unknown();
  return MetadataOptionsValue::Known(std::move(v));
}

// For input that is expected to fit, such as attributes already converted by the matching type.
// Any errors go to DieOnError before the value is returned.
MetadataOptionsValue NewMetadataOptionsValueMust(const AttrTypes& types, const AttrValues& attrs) {
  diag::Diagnostics diags;
  MetadataOptionsValue v = NewMetadataOptionsValue(types, attrs, diags);
  DieOnError("NewMetadataOptionsValueMust", diags);
  return v;
}

AnyValue MetadataOptionsType::ValueType() const { return MetadataOptionsValue(); }

base::Result<AnyValue> MetadataOptionsType::ValueFromTerraform(const tftypes::Value& v) const {
  // Must come first, since a value without a type would fail the type comparison below. It becomes
  // null instead of an error.
  if (HasNoType(v)) return AnyValue(MetadataOptionsValue());
  tftypes::Type want = TerraformType();
  // The type is compared before the state, so even a null or unknown value is refused when it
  // belongs to another object type.
  if (!(v.type() == want)) return std::unexpected(WrongTerraformType(want, v.type()));
  if (v.IsUnknown()) return AnyValue(MetadataOptionsValue::Unknown());
  if (v.IsNull()) return AnyValue(MetadataOptionsValue());
  AttrValues attrs;
  for (const auto& [name, wire] : v.Attributes()) {
    // at() throws for a name this type lacks, so the loop depends on the type comparison above
    // having passed.
    auto converted = AttributeTypes().at(name).ValueFromTerraform(wire);
    if (!converted) return std::unexpected(converted.error());
    attrs.emplace(name, std::move(*converted));
  }
  // The static attribute types are used here, while the steps above used the ones this type was
  // built with. The two must agree, as they do for kType.
  return AnyValue(NewMetadataOptionsValueMust(MetadataOptionsValue::AttributeTypes(), attrs));
}

// Reads only the members it needs and never compares the object's own attribute types, so
// additional attributes are ignored. Attributes() is empty unless the object is known, so a null
// or unknown object fails with http_endpoint reported as missing.
std::optional<AnyValue> MetadataOptionsType::ValueFromObject(const ObjectValue& object,
                                                             diag::Diagnostics& diags) const {
  MetadataOptionsValue v;
  diag::Diagnostics local;
  bool complete = MetadataOptionsValue::TakeMembers(object.Attributes(), v, local);
  // Appended before the test so that the caller receives the errors when nullopt is returned. As
  // in NewMetadataOptionsValue, only errors from this call decide the result.
  diags.Append(local);
  if (!complete || local.HasError()) return std::nullopt;
  return AnyValue(MetadataOptionsValue::Known(std::move(v)));
}

// One set with known, null and unknown members together, so a test that uses it covers each member
// state. Tests change their own copy.
AttrValues FullMembers() {
  return {{"http_endpoint", StringValue::Known("enabled")},
          {"http_put_response_hop_limit", Int64Value::Known(2)},
          {"http_tokens", StringValue::Null()},
          {"instance_metadata_tags", StringValue::Unknown()}};
}

const MetadataOptionsType kType(MetadataOptionsValue::AttributeTypes());

TEST(CustomObject, ValueFromObjectReportsTheFirstMissingMember) {
  AttrValues attrs = FullMembers();
  attrs.erase("http_tokens");
  diag::Diagnostics diags;
  // A default ObjectValue is null and has no attributes, so all four members are absent. Just one
  // error is expected because TakeMembers stops at the first.
  auto v = kType.ValueFromObject(ObjectValue(), diags);
  ASSERT_FALSE(v.has_value());
  ASSERT_EQ(diags.size(), 1u);
  EXPECT_EQ(diags[0].detail, "http_endpoint is missing from object");

  diag::Diagnostics diags2;
  diag::Diagnostics ignored;
  // The type list leaves out http_tokens too. With the full list ObjectValue::New would return an
  // unknown object with no attributes, and the error would name http_endpoint instead.
  ObjectValue partial = ObjectValue::New(
      {{"http_endpoint", StringType()}, {"http_put_response_hop_limit", Int64Type()}, {"instance_metadata_tags", StringType()}},
      {{"http_endpoint", attrs["http_endpoint"]}, {"http_put_response_hop_limit", attrs["http_put_response_hop_limit"]},
       {"instance_metadata_tags", attrs["instance_metadata_tags"]}},
      ignored);
  EXPECT_FALSE(kType.ValueFromObject(partial, diags2).has_value());
  ASSERT_EQ(diags2.size(), 1u);
  EXPECT_EQ(diags2[0].summary, "Attribute Missing");
  EXPECT_EQ(diags2[0].detail, "http_tokens is missing from object");
}

TEST(CustomObject, WrongMemberClassIsReportedAndTheRestStillRead) {
  AttrValues attrs = FullMembers();
  attrs["http_put_response_hop_limit"] = StringValue::Known("2");
  attrs["instance_metadata_tags"] = BoolValue::Known(true);
  AttrTypes types = MetadataOptionsValue::AttributeTypes();
  // The declared types are changed along with the values so that the plain object is valid and
  // known. The mismatch then appears only when the members are read into typed fields.
  types["http_put_response_hop_limit"] = StringType();
  types["instance_metadata_tags"] = BoolType();
  diag::Diagnostics ignored;
  ObjectValue object = ObjectValue::New(types, attrs, ignored);
  ASSERT_FALSE(ignored.HasError());
  diag::Diagnostics diags;
  EXPECT_FALSE(kType.ValueFromObject(object, diags).has_value());
  // Two errors show that reading went on after the first wrong class, unlike after a missing
  // member.
  ASSERT_EQ(diags.size(), 2u);
  EXPECT_EQ(diags[0].summary, "Attribute Wrong Type");
  EXPECT_EQ(diags[0].detail,
            "http_put_response_hop_limit expected to be basetypes.Int64Value, was: basetypes.StringValue");
  EXPECT_EQ(diags[1].detail, "instance_metadata_tags expected to be basetypes.StringValue, was: basetypes.BoolValue");
}

// The object's state is independent of its members: it is known although one member is null and
// another unknown.
TEST(CustomObject, KnownObjectKeepsMemberStates) {
  diag::Diagnostics diags;
  auto v = kType.ValueFromObject(ObjectValue::Must(MetadataOptionsValue::AttributeTypes(), FullMembers()), diags);
  ASSERT_TRUE(v.has_value());
  const auto* m = v->As<MetadataOptionsValue>();
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->IsNull());
  EXPECT_TRUE(m->HttpTokens.IsNull());
  EXPECT_TRUE(m->InstanceMetadataTags.IsUnknown());
  EXPECT_EQ(m->HttpPutResponseHopLimit.ValueInt64(), 2);
}

TEST(CustomObject, ConstructorTexts) {
  AttrValues extra = FullMembers();
  // The four expected attributes pass, then the second pass of CheckAttributeValues finds the name
  // without a type, giving exactly one error.
  extra["fifth"] = StringValue::Known("x");
  diag::Diagnostics diags;
  EXPECT_TRUE(NewMetadataOptionsValue(MetadataOptionsValue::AttributeTypes(), extra, diags).IsUnknown());
  ASSERT_EQ(diags.size(), 1u);
  EXPECT_EQ(diags[0].summary, "Extra MetadataOptionsValue Attribute Value");
  EXPECT_EQ(diags[0].detail,
            "While creating a MetadataOptionsValue value, an extra attribute value was detected. A "
            "MetadataOptionsValue must not contain values beyond the expected attribute types. This is "
            "always an issue with the provider and should be reported to the provider developers.\n\n"
            "Extra MetadataOptionsValue Attribute Name: fifth");

  AttrValues wrong = FullMembers();
  // The text "2" is not converted to a number. The value's type is StringType, which does not
  // equal the expected Int64Type.
  wrong["http_put_response_hop_limit"] = StringValue::Known("2");
  diag::Diagnostics diags2;
  EXPECT_TRUE(NewMetadataOptionsValue(MetadataOptionsValue::AttributeTypes(), wrong, diags2).IsUnknown());
  ASSERT_EQ(diags2.size(), 1u);
  EXPECT_EQ(diags2[0].summary, "Invalid MetadataOptionsValue Attribute Type");
  EXPECT_TRUE(diags2[0].detail.ends_with(
      "\n\nMetadataOptionsValue Attribute Name (http_put_response_hop_limit) Expected Type: basetypes.Int64Type\n"
      "MetadataOptionsValue Attribute Name (http_put_response_hop_limit) Given Type: basetypes.StringType"))
      << diags2[0].detail;

  AttrValues missing = FullMembers();
  missing.erase("http_tokens");
  diag::Diagnostics diags3;
  EXPECT_TRUE(NewMetadataOptionsValue(MetadataOptionsValue::AttributeTypes(), missing, diags3).IsUnknown());
  ASSERT_EQ(diags3.size(), 1u);
  EXPECT_EQ(diags3[0].summary, "Missing MetadataOptionsValue Attribute Value");
  EXPECT_TRUE(diags3[0].detail.ends_with(
      "even if null or unknown. This is always an issue with the provider and should be reported to the "
      "provider developers.\n\nMetadataOptionsValue Attribute Name (http_tokens) Expected Type: basetypes.StringType"));
}

TEST(CustomObject, Equality) {
  MetadataOptionsValue known = NewMetadataOptionsValueMust(MetadataOptionsValue::AttributeTypes(), FullMembers());
  AttrValues empty_tokens = FullMembers();
  // http_tokens is null in FullMembers and known here. StringValue::Equal compares states, so the
  // two objects differ whatever the text is.
  empty_tokens["http_tokens"] = StringValue::Known("");
  MetadataOptionsValue other = NewMetadataOptionsValueMust(MetadataOptionsValue::AttributeTypes(), empty_tokens);
  EXPECT_TRUE(MetadataOptionsValue().Equal(MetadataOptionsValue()));
  EXPECT_FALSE(MetadataOptionsValue().Equal(MetadataOptionsValue::Unknown()));
  // Holds although instance_metadata_tags is unknown: equality compares states and contents, and
  // two unknown members count as equal.
  EXPECT_TRUE(known.Equal(known));
  EXPECT_FALSE(known.Equal(other));
  diag::Diagnostics diags;
  EXPECT_FALSE(known.Equal(known.ToObjectValue(diags)));
  // Checked in both directions because each side has its own Equal, one using dynamic_cast and the
  // other typeid.
  EXPECT_FALSE(kType.Equal(ObjectType(MetadataOptionsValue::AttributeTypes())));
  EXPECT_FALSE(ObjectType(MetadataOptionsValue::AttributeTypes()).Equal(kType));
  EXPECT_TRUE(kType.Equal(MetadataOptionsType(MetadataOptionsValue::AttributeTypes())));
}

TEST(CustomObject, ToObjectValueKeepsStateAndAttributeTypes) {
  diag::Diagnostics diags;
  ObjectValue null_object = MetadataOptionsValue().ToObjectValue(diags);
  EXPECT_TRUE(null_object.IsNull());
  // A default ObjectValue would have no attribute types, so the count of four shows that the null
  // result was built with them.
  EXPECT_EQ(null_object.AttributeTypes().size(), 4u);
  EXPECT_TRUE(MetadataOptionsValue::Unknown().ToObjectValue(diags).IsUnknown());
  EXPECT_TRUE(diags.empty());
}

TEST(CustomObject, ValueFromTerraformRefusesOtherObjectTypes) {
  // Differs from the expected type in one place: http_put_response_hop_limit is a string, while
  // Int64Type has the wire type Number. The value passed in is null, which shows that the type is
  // checked before the state.
  auto fifth = tftypes::Type::Object({{"http_endpoint", tftypes::Type::String()},
                                      {"http_put_response_hop_limit", tftypes::Type::String()},
                                      {"http_tokens", tftypes::Type::String()},
                                      {"instance_metadata_tags", tftypes::Type::String()}});
  auto r = kType.ValueFromTerraform(tftypes::Value::Null(fifth));
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().Text(),
            "expected tftypes.Object[\"http_endpoint\":tftypes.String, \"http_put_response_hop_limit\":tftypes.Number, "
            "\"http_tokens\":tftypes.String, \"instance_metadata_tags\":tftypes.String], got "
            "tftypes.Object[\"http_endpoint\":tftypes.String, \"http_put_response_hop_limit\":tftypes.String, "
            "\"http_tokens\":tftypes.String, \"instance_metadata_tags\":tftypes.String]");
  // A default wire value has no type and converts to null, in contrast to the typed null that was
  // refused above.
  auto untyped = kType.ValueFromTerraform(tftypes::Value());
  ASSERT_TRUE(untyped.has_value());
  EXPECT_TRUE(untyped->IsNull());
}

// The three values cover the object's own states, and the last one also carries a known, a null
// and an unknown member through the encoding.
TEST(CustomObject, RoundTripsThroughMsgpackInEveryState) {
  const MetadataOptionsValue values[] = {
      MetadataOptionsValue(), MetadataOptionsValue::Unknown(),
      NewMetadataOptionsValueMust(MetadataOptionsValue::AttributeTypes(), FullMembers())};
  for (const auto& value : values) {
    auto wire = value.ToTerraformValue();
    ASSERT_TRUE(wire.has_value());
    std::string bytes = tftypes::EncodeMsgpack(*wire, kType.TerraformType());
    auto decoded = tftypes::DecodeMsgpack(bytes, kType.TerraformType());
    ASSERT_TRUE(decoded.has_value()) << decoded.error().Text();
    auto back = kType.ValueFromTerraform(*decoded);
    ASSERT_TRUE(back.has_value()) << back.error().Text();
    EXPECT_TRUE(back->Equal(AnyValue(value))) << wire->ToDebugString();
  }
}

TEST(CustomObject, ListOfPairsConvertsElementByElement) {
  ListType list_type{AnyType(kType)};
  MetadataOptionsValue element = NewMetadataOptionsValueMust(MetadataOptionsValue::AttributeTypes(), FullMembers());
  // The second element is a null object, so the list has to keep a null custom value apart from a
  // known one.
  ListValue list = ListValue::Must(AnyType(kType), {element, MetadataOptionsValue()});
  auto wire = list.ToTerraformValue();
  ASSERT_TRUE(wire.has_value());
  auto back = list_type.ValueFromTerraform(*wire);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(back->Equal(list));
  // The list converts its elements through the element type's virtual ValueFromTerraform, so they
  // come back as the custom class and not as plain ObjectValue.
  EXPECT_NE(back->As<ListValue>()->Elements()[0].As<MetadataOptionsValue>(), nullptr);
}

}  // namespace
}  // namespace tf::types
