// Model values as request fields (known values sent, open ones left out),
// and what a model written after a failed step holds: no unknown, and every
// collection keeps its element type.
#include "internal/resources/common/model_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace common {
namespace {

namespace types = tf::types;

// A model for NullUnknowns that reaches both branches of NullIfUnknown: Name is reset by default
// construction, the three collections by a null built with their element type. Size starts known,
// to show that such a value is left alone. The defaults are the test's input, so a fresh `sample`
// needs no setup.
struct sample {
  types::StringValue Name = types::StringValue::Unknown();
  types::Int64Value Size = types::Int64Value::Known(3);
  types::ListValue Zones = types::ListValue::Unknown(types::StringType());
  types::SetValue Shared = types::SetValue::Unknown(types::StringType());
  types::MapValue Tags = types::MapValue::Unknown(types::StringType());

  // NullUnknowns finds the members through this table, so a new member needs an entry here to be
  // covered.
  static constexpr auto kFields = std::tuple{
      types::Field{"name", &sample::Name},   types::Field{"size", &sample::Size},
      types::Field{"zones", &sample::Zones}, types::Field{"shared", &sample::Shared},
      types::Field{"tags", &sample::Tags}};
};

TEST(OptionalValues, KnownValuesAreSentAndOpenOnesLeftOut) {
  EXPECT_EQ(OptionalString(types::StringValue::Known("x")), "x");
  EXPECT_EQ(OptionalString(types::StringValue::Known("")), "");  // an empty text is sent
  EXPECT_FALSE(OptionalString(types::StringValue::Null()));
  EXPECT_FALSE(OptionalString(types::StringValue::Unknown()));
  // Zero must come back as a present value; a test of the number's truth in place of its known
  // state would fail here.
  EXPECT_EQ(OptionalInt64(types::Int64Value::Known(0)), 0);
  // The largest value shows that nothing narrows on the way: a 32-bit integer cannot hold it, and
  // a double would round it.
  EXPECT_EQ(OptionalInt64(types::Int64Value::Known(INT64_MAX)), INT64_MAX);
  EXPECT_FALSE(OptionalInt64(types::Int64Value::Null()));
  EXPECT_FALSE(OptionalInt64(types::Int64Value::Unknown()));
}

TEST(OptionalValues, AnUpdateClearsARemovedText) {
  using types::StringValue;
  // The wanted results keep "" and nullopt apart: the first sends an empty text, the second leaves
  // the field out. The removed text and the pair of nulls have the same null plan and differ only
  // in the prior value.
  const struct {
    const char* name;
    StringValue planned, prior;
    std::optional<std::string> want;
  } cases[] = {
      {"a planned text is sent", StringValue::Known("new"), StringValue::Known("old"), "new"},
      {"a planned empty text is sent", StringValue::Known(""), StringValue::Null(), ""},
      {"a removed text is cleared", StringValue::Null(), StringValue::Known("old"), ""},
      {"nothing before or now sends nothing", StringValue::Null(), StringValue::Null(), std::nullopt},
      {"an unknown text is left out", StringValue::Unknown(), StringValue::Known("old"), std::nullopt},
  };
  // Both sides are optionals, so a present "" does not compare equal to an absent value.
  for (const auto& c : cases) EXPECT_EQ(StringOrCleared(c.planned, c.prior), c.want) << c.name;
}

TEST(NullableValues, PresentValuesAreKnownAndAbsentOnesNull) {
  EXPECT_EQ(NullableString(std::string("x")), types::StringValue::Known("x"));
  EXPECT_EQ(NullableString(std::string("")), types::StringValue::Known(""));
  EXPECT_TRUE(NullableString(std::nullopt).IsNull());
  EXPECT_EQ(NullableInt64(0), types::Int64Value::Known(0));
  EXPECT_TRUE(NullableInt64(std::nullopt).IsNull());
  EXPECT_EQ(NullableBool(false), types::BoolValue::Known(false));
  EXPECT_TRUE(NullableBool(std::nullopt).IsNull());
  // An empty answer reads null where the platform leaves an empty text out.
  EXPECT_EQ(NullIfEmpty(std::string("x")), types::StringValue::Known("x"));
  // The same input gives a known "" from NullableString; this is the one point where the two
  // functions differ.
  EXPECT_TRUE(NullIfEmpty(std::string("")).IsNull());
  EXPECT_TRUE(NullIfEmpty(std::nullopt).IsNull());
}

TEST(FalseIfUnset, NullAndUnknownFlagsBecomeFalseAndKnownOnesStay) {
  const struct {
    types::BoolValue held;
    types::BoolValue want;
  } cases[] = {
      {types::BoolValue::Null(), types::BoolValue::Known(false)},
      {types::BoolValue::Unknown(), types::BoolValue::Known(false)},
      {types::BoolValue::Known(true), types::BoolValue::Known(true)},
      {types::BoolValue::Known(false), types::BoolValue::Known(false)},
  };
  for (const auto& c : cases) {
    // FalseIfUnset writes to its argument and the table is const, so each row is worked on as a
    // copy.
    types::BoolValue v = c.held;
    FalseIfUnset(v);
    // The rows have no names, so a failure prints the row's index: 1 for the unknown flag.
    EXPECT_EQ(v, c.want) << (&c - cases);
  }
}

TEST(NullUnknowns, UnknownsBecomeTypedNullsAndKnownValuesStay) {
  sample m;
  NullUnknowns(m);
  EXPECT_TRUE(m.Name.IsNull());
  EXPECT_EQ(m.Size, types::Int64Value::Known(3));
  for (const bool null : {m.Zones.IsNull(), m.Shared.IsNull(), m.Tags.IsNull()}) EXPECT_TRUE(null);
  // IsNull alone says nothing about the element type, so each collection is also compared with a
  // null built for strings.
  EXPECT_EQ(m.Zones, types::ListValue::Null(types::StringType()));
  EXPECT_EQ(m.Shared, types::SetValue::Null(types::StringType()));
  EXPECT_EQ(m.Tags, types::MapValue::Null(types::StringType()));
}

}  // namespace
}  // namespace common
