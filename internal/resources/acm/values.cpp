#include "internal/resources/acm/values.h"

#include <utility>

namespace acm {

namespace types = tf::types;

std::vector<std::string> setStrings(const base::Context&, const types::SetValue& value) {
  std::vector<std::string> out;
  if (value.IsNull() || value.IsUnknown()) return out;
  if (value.ElementsAs(out).HasError()) return {};
  return out;
}

types::SetValue stringSet(const std::vector<std::string>& values) {
  std::vector<types::AnyValue> elements;
  for (const auto& v : values) elements.emplace_back(types::StringValue::Known(v));
  return types::SetValue::Must(types::StringType(), std::move(elements));
}

}  // namespace acm
