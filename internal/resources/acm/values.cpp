/*
 * Turns a vector of strings into a framework set value, wrapping each string as a known value of
 * the element type.
 */
#include "internal/resources/acm/values.h"

#include <utility>

#include "framework/types/primitive.h"

namespace acm {

namespace types = tf::types;

types::SetValue stringSet(const std::vector<std::string>& values) {
  std::vector<types::AnyValue> elements;
  for (const auto& v : values) elements.emplace_back(types::StringValue::Known(v));
  return types::SetValue::Must(types::StringType(), std::move(elements));
}

}  // namespace acm
