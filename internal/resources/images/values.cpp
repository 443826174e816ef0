#include "internal/resources/images/values.h"

namespace images {

namespace types = tf::types;

types::SetValue stringSet(const std::vector<std::string>& items) {
  std::vector<types::AnyValue> elements;
  for (const auto& s : items) elements.emplace_back(types::StringValue::Known(s));
  return types::SetValue::Must(types::StringType(), std::move(elements));
}

std::vector<std::string> stringsOf(const types::SetValue& set, tf::diag::Diagnostics& diags) {
  std::vector<std::string> out;
  if (set.IsNull() || set.IsUnknown()) return out;
  diags.Append(set.ElementsAs(out));
  return out;
}

}  // namespace images
