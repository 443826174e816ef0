/*
 * Checks the default builders on their own, then places two of their results in a schema and
 * validates it.
 */
#include "framework/defaults/static.h"

#include <gtest/gtest.h>

#include "framework/schema/schema.h"

namespace tf::defaults {
namespace {

TEST(StaticDefaults, ValuesHaveTheAttributeTypes) {
  EXPECT_EQ(StaticString("private"), tftypes::Value::String("private"));
  EXPECT_EQ(StaticInt64(INT64_MAX).AsNumber().ToInt64(), INT64_MAX);
  EXPECT_TRUE(StaticFloat64(0.3).AsNumber().HoldsDouble());
  // Three strings go in, but "b" is there twice, so the set holds two.
  EXPECT_EQ(StaticStringSet({"b", "a", "b"}).Length(), 2u);
  EXPECT_FALSE(StaticList(tftypes::Type::String(), {tftypes::Value::Bool(true)}).has_value());
  // The object is given no attributes, yet "a" must come back as a null that still knows it is a
  // string.
  EXPECT_EQ(StaticObject(tftypes::Type::Object({{"a", tftypes::Type::String()}}), {})->Attribute("a"),
            tftypes::Value::Null(tftypes::Type::String()));

  schema::Schema s;
  s.attributes["dns_hostnames"] =
      schema::BoolAttribute({.optional = true, .computed = true, .default_value = StaticBool(true)});
  s.attributes["tags"] = schema::MapAttribute(
      tftypes::Type::String(), {.optional = true, .computed = true, .default_value = StaticStringMap({{"a", "b"}})});
  EXPECT_TRUE(s.Validate().has_value());
}

}  // namespace
}  // namespace tf::defaults
