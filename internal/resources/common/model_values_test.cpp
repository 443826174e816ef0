// What a model written after a failed step holds: no unknown, and every
// collection keeps its element type.
#include "internal/resources/common/model_values.h"

#include <gtest/gtest.h>

#include <tuple>

#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace common {
namespace {

namespace types = tf::types;

struct sample {
  types::StringValue Name = types::StringValue::Unknown();
  types::Int64Value Size = types::Int64Value::Known(3);
  types::ListValue Zones = types::ListValue::Unknown(types::StringType());
  types::SetValue Shared = types::SetValue::Unknown(types::StringType());
  types::MapValue Tags = types::MapValue::Unknown(types::StringType());

  static constexpr auto kFields = std::tuple{
      types::Field{"name", &sample::Name},   types::Field{"size", &sample::Size},
      types::Field{"zones", &sample::Zones}, types::Field{"shared", &sample::Shared},
      types::Field{"tags", &sample::Tags}};
};

TEST(NullUnknowns, UnknownsBecomeTypedNullsAndKnownValuesStay) {
  sample m;
  NullUnknowns(m);
  EXPECT_TRUE(m.Name.IsNull());
  EXPECT_EQ(m.Size, types::Int64Value::Known(3));
  for (const bool null : {m.Zones.IsNull(), m.Shared.IsNull(), m.Tags.IsNull()}) EXPECT_TRUE(null);
  EXPECT_EQ(m.Zones, types::ListValue::Null(types::StringType()));
  EXPECT_EQ(m.Shared, types::SetValue::Null(types::StringType()));
  EXPECT_EQ(m.Tags, types::MapValue::Null(types::StringType()));
}

}  // namespace
}  // namespace common
