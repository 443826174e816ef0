/*
 * Tests the conversion between schema-typed values and C++ models, for whole models and for single
 * attributes. One schema and one sample value feed the tests, which read the sample into a model,
 * write it back or change one attribute, and compare the results. Two models cover the same
 * attributes: one with plain containers for the nested parts, one with framework values
 * throughout. The difference matters for unknown values, which a plain container has no way to
 * represent.
 */
#include <gtest/gtest.h>

#include "framework/tfsdk/data.h"
#include "framework/types/primitive.h"

namespace tf::tfsdk {
namespace {

using types::Int64Value;
using types::StringValue;

// Mixes primitives, a map, a nested list and a nested object, so that conversion has to recurse.
// The attribute names must match the field tables of the models below, since fields are paired by
// name.
schema::Schema TestSchema() {
  schema::Schema s;
  s.attributes["name"] = schema::StringAttribute({.required = true});
  s.attributes["size"] = schema::Int64Attribute({.optional = true});
  s.attributes["ratio"] = schema::Float64Attribute({.optional = true, .computed = true});
  s.attributes["tags"] = schema::MapAttribute(tftypes::Type::String(), {.optional = true});
  s.attributes["disks"] = schema::ListNestedAttribute(
      {{"device", schema::StringAttribute({.required = true})},
       {"size_gb", schema::Int64Attribute({.optional = true})}},
      {.optional = true});
  s.attributes["meta"] =
      schema::SingleNestedAttribute({{"owner", schema::StringAttribute({.computed = true})}}, {.computed = true});
  return s;
}

struct Disk {
  StringValue Device;
  Int64Value SizeGb;
  static constexpr auto kFields = std::tuple{Field{"device", &Disk::Device}, Field{"size_gb", &Disk::SizeGb}};
};

struct Meta {
  // A plain string, while the tests read the same attribute back as a StringValue; both are
  // accepted targets for one schema type.
  std::string Owner;
  static constexpr auto kFields = std::tuple{Field{"owner", &Meta::Owner}};
};

// Nested parts as plain C++ containers.
struct PlainModel {
  StringValue Name;
  Int64Value Size;
  types::Float64Value Ratio;
  types::MapValue Tags;
  std::vector<Disk> Disks;
  // An empty optional stands for a null object, in both directions. The member name differs from
  // the attribute name because only the table entry "meta" counts for matching.
  std::optional<Meta> MetaInfo;
  static constexpr auto kFields =
      std::tuple{Field{"name", &PlainModel::Name},   Field{"size", &PlainModel::Size},
                 Field{"ratio", &PlainModel::Ratio}, Field{"tags", &PlainModel::Tags},
                 Field{"disks", &PlainModel::Disks}, Field{"meta", &PlainModel::MetaInfo}};
};

// The same attributes as framework values only, as generated models hold them.
struct TypedModel {
  StringValue Name;
  Int64Value Size;
  types::Float64Value Ratio;
  types::MapValue Tags;
  types::ListValue Disks;
  types::ObjectValue MetaInfo;
  static constexpr auto kFields =
      std::tuple{Field{"name", &TypedModel::Name},   Field{"size", &TypedModel::Size},
                 Field{"ratio", &TypedModel::Ratio}, Field{"tags", &TypedModel::Tags},
                 Field{"disks", &TypedModel::Disks}, Field{"meta", &TypedModel::MetaInfo}};
};

// Holds known, null and unknown values side by side: size and meta are null, while ratio and the
// second disk's size_gb are unknown. A round trip that confuses null with unknown therefore
// changes the result.
tftypes::Value Sample(const schema::Schema& s) {
  // The element type comes from the schema, so the disks built here have exactly the type that the
  // list attribute declares.
  auto disk_type = s.attributes.at("disks").GetType().ElementType();
  auto disk = [&](const char* device, tftypes::Value size) {
    return tftypes::Value::Object(disk_type, {{"device", tftypes::Value::String(device)}, {"size_gb", size}});
  };
  return tftypes::Value::Object(
      s.GetType(),
      {{"name", tftypes::Value::String("web")},
       {"size", tftypes::Value::Null(tftypes::Type::Number())},
       {"ratio", tftypes::Value::Unknown(tftypes::Type::Number())},
       {"tags", tftypes::Value::Map(tftypes::Type::String(), {{"env", tftypes::Value::String("prod")}})},
       {"disks", tftypes::Value::List(disk_type, {disk("sda", tftypes::Value::Number(tftypes::Number::FromInt64(10))),
                                                  disk("sdb", tftypes::Value::Unknown(tftypes::Type::Number()))})},
       {"meta", tftypes::Value::Null(s.attributes.at("meta").GetType())}});
}

TEST(Model, PlainModelRoundTripsNestedListsAndNulls) {
  schema::Schema s = TestSchema();
  Plan plan(&s, Sample(s));
  PlainModel m;
  auto diags = plan.Get(m);
  ASSERT_FALSE(diags.HasError()) << diags[0].detail;
  EXPECT_EQ(m.Name.ValueString(), "web");
  EXPECT_TRUE(m.Size.IsNull());
  EXPECT_TRUE(m.Ratio.IsUnknown());
  ASSERT_EQ(m.Disks.size(), 2u);
  // The same field is known in the first element and unknown in the second, so each element must
  // keep its own state.
  EXPECT_EQ(m.Disks[0].SizeGb.ValueInt64(), 10);
  EXPECT_TRUE(m.Disks[1].SizeGb.IsUnknown());
  EXPECT_FALSE(m.MetaInfo.has_value());

  // The state starts out null, so everything in the comparison below must have been written by
  // Set.
  State state(&s, tftypes::Value::Null(s.GetType()));
  ASSERT_FALSE(state.Set(m).HasError());
  // Comparing whole values also checks that the empty optional became a null meta and that both
  // unknowns survived.
  EXPECT_EQ(state.Raw(), plan.Raw()) << state.Raw().ToDebugString();

  // Now the optional is filled, so Set must write an object where the previous call wrote null.
  // Reading owner through a two-step path confirms that the nested field arrived.
  m.MetaInfo = Meta{"team-a"};
  ASSERT_FALSE(state.Set(m).HasError());
  StringValue owner;
  ASSERT_FALSE(state.GetAttribute(tftypes::AttributePath().WithAttributeName("meta").WithAttributeName("owner"), owner)
                   .HasError());
  EXPECT_EQ(owner.ValueString(), "team-a");
}

TEST(Model, TypedModelRoundTrips) {
  schema::Schema s = TestSchema();
  Plan plan(&s, Sample(s));
  TypedModel m;
  ASSERT_FALSE(plan.Get(m).HasError());
  ASSERT_EQ(m.Disks.Elements().size(), 2u);
  std::vector<Disk> disks;
  // A framework list can be converted in a second step, here into the same Disk struct that the
  // plain model uses directly.
  ASSERT_FALSE(m.Disks.ElementsAs(disks).HasError());
  EXPECT_EQ(disks[1].Device.ValueString(), "sdb");
  EXPECT_TRUE(m.MetaInfo.IsNull());
  // A null object still carries its attribute types; the one counted here is owner.
  EXPECT_EQ(m.MetaInfo.AttributeTypes().size(), 1u);

  State state(&s, tftypes::Value::Null(s.GetType()));
  ASSERT_FALSE(state.Set(m).HasError());
  EXPECT_EQ(state.Raw(), plan.Raw());
}

TEST(Model, TypedAttributeAccess) {
  schema::Schema s = TestSchema();
  State state(&s, Sample(s));
  // Index 1 is the second disk, sdb, whose size starts out unknown. Setting it to 20 makes it
  // known, so the plain int64_t below can receive it.
  auto size_gb = tftypes::AttributePath().WithAttributeName("disks").WithElementKeyInt(1).WithAttributeName("size_gb");
  ASSERT_FALSE(state.SetAttribute(size_gb, Int64Value::Known(20)).HasError());
  int64_t plain = 0;
  ASSERT_FALSE(state.GetAttribute(size_gb, plain).HasError());
  EXPECT_EQ(plain, 20);

  // An integer for a string attribute must fail, with the diagnostic placed at the attribute's
  // path and naming the offending class.
  auto diags = state.SetAttribute(tftypes::AttributePath().WithAttributeName("name"), Int64Value::Known(1));
  ASSERT_TRUE(diags.HasError());
  EXPECT_EQ(diags[0].path, tftypes::AttributePath().WithAttributeName("name"));
  EXPECT_NE(diags[0].detail.find("basetypes.Int64Value"), std::string::npos) << diags[0].detail;
}

// Wrong in both directions: colour has no attribute in the schema, and five schema attributes have
// no field here. Both entries point at the same member, which is enough because only the names are
// under test.
struct MissingField {
  StringValue Name;
  static constexpr auto kFields = std::tuple{Field{"name", &MissingField::Name}, Field{"colour", &MissingField::Name}};
};

// Covers every attribute, and only Name has an unsuitable class, so exactly one diagnostic is
// expected.
struct WrongClass {
  Int64Value Name;
  Int64Value Size;
  types::Float64Value Ratio;
  types::MapValue Tags;
  types::ListValue Disks;
  types::ObjectValue MetaInfo;
  static constexpr auto kFields =
      std::tuple{Field{"name", &WrongClass::Name},   Field{"size", &WrongClass::Size},
                 Field{"ratio", &WrongClass::Ratio}, Field{"tags", &WrongClass::Tags},
                 Field{"disks", &WrongClass::Disks}, Field{"meta", &WrongClass::MetaInfo}};
};

TEST(Model, MismatchedModelsAreReported) {
  schema::Schema s = TestSchema();
  Plan plan(&s, Sample(s));
  MissingField missing;
  auto diags = plan.Get(missing);
  ASSERT_TRUE(diags.HasError());
  EXPECT_NE(diags[0].detail.find("Struct defines fields not found in object: colour."), std::string::npos);
  // The expected text fixes the order of the missing names as well as the names themselves; name
  // is absent because the struct has it.
  EXPECT_NE(diags[0].detail.find("Object defines fields not found in struct: disks, meta, ratio, size, tags."),
            std::string::npos)
      << diags[0].detail;

  WrongClass wrong;
  diags = plan.Get(wrong);
  ASSERT_EQ(diags.size(), 1u);
  EXPECT_EQ(diags[0].path, tftypes::AttributePath().WithAttributeName("name"));
  EXPECT_NE(diags[0].detail.find("basetypes.StringValue, which the model's basetypes.Int64Value cannot hold"),
            std::string::npos)
      << diags[0].detail;
}

TEST(Model, UnknownNestedObjectNeedsAFrameworkValue) {
  schema::Schema s = TestSchema();
  // Replaces the whole disks list, not an element, with an unknown value of the list's own type.
  // The result is dereferenced unchecked, so this setup relies on the path fitting the schema.
  tftypes::Value raw = *tftypes::SetAtPath(Sample(s), tftypes::AttributePath().WithAttributeName("disks"),
                                           tftypes::Value::Unknown(s.attributes.at("disks").GetType()));
  Plan plan(&s, raw);
  // A std::vector can be empty but not unknown, so reading must report an error instead of
  // returning an empty list. The typed model below reads the same plan without error, because
  // ListValue keeps the unknown state.
  PlainModel plain;
  auto diags = plan.Get(plain);
  ASSERT_TRUE(diags.HasError());
  EXPECT_NE(diags[0].detail.find("Received unknown value"), std::string::npos);
  TypedModel typed;
  ASSERT_FALSE(plan.Get(typed).HasError());
  EXPECT_TRUE(typed.Disks.IsUnknown());
}

}  // namespace
}  // namespace tf::tfsdk
