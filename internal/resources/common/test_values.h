// Value helpers the areas' tests share. Header-only, for tests: the
// libraries leave it out.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_TEST_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_TEST_VALUES_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace common::testing

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_TEST_VALUES_H_
