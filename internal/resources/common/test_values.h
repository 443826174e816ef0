// Value and schema helpers the areas' tests share. Header-only, for tests:
// the libraries leave it out.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_TEST_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_TEST_VALUES_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/planmodifier/standard.h"
#include "framework/schema/schema.h"
#include "framework/tftypes/value.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"

namespace common::testing {

// A known list of the known strings `items`, in order.
inline tf::types::ListValue Strings(const std::vector<std::string>& items) {
  std::vector<tf::types::AnyValue> elements;
  for (const auto& s : items) elements.emplace_back(tf::types::StringValue::Known(s));
  return tf::types::ListValue::Must(tf::types::StringType(), elements);
}

// The strings of `list`, in order; a list of anything else fails the test.
inline std::vector<std::string> Elements(const tf::types::ListValue& list) {
  std::vector<std::string> out;
  EXPECT_FALSE(list.ElementsAs(out).HasError());
  return out;
}

// The same list as a raw value.
inline tf::tftypes::Value StringList(const std::vector<std::string>& items) {
  std::vector<tf::tftypes::Value> values;
  for (const auto& s : items) values.push_back(tf::tftypes::Value::String(s));
  return tf::tftypes::Value::List(tf::tftypes::Type::String(), std::move(values));
}

// Whether a change of `a` replaces the object (RequiresReplace among its
// plan modifiers).
inline bool Replaces(const tf::schema::Attribute& a) {
  static const std::string replace = tf::planmodifier::RequiresReplace()->Description();
  for (const auto& m : a.options.plan_modifiers) {
    if (m != nullptr && m->Description() == replace) return true;
  }
  return false;
}

}  // namespace common::testing

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_TEST_VALUES_H_
