/*
 * Builds a known framework string set from a plain vector, wrapping each member as a known string
 * value first.
 */
#include "internal/resources/images/values.h"

namespace images {

namespace types = tf::types;

types::SetValue stringSet(const std::vector<std::string>& items) {
  std::vector<types::AnyValue> elements;
  for (const auto& s : items) elements.emplace_back(types::StringValue::Known(s));
  return types::SetValue::Must(types::StringType(), std::move(elements));
}

}  // namespace images
