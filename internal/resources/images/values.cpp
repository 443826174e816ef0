#include "internal/resources/images/values.h"

#include "framework/types/primitive.h"

namespace images {

tf::types::SetValue stringSet(const std::vector<std::string>& items) {
  std::vector<tf::types::AnyValue> elements;
  for (const auto& s : items) elements.emplace_back(tf::types::StringValue::Known(s));
  return tf::types::SetValue::Must(tf::types::StringType(), std::move(elements));
}

std::vector<std::string> stringsOf(const tf::types::SetValue& set, tf::diag::Diagnostics& diags) {
  std::vector<std::string> out;
  if (set.IsNull() || set.IsUnknown()) return out;
  diags.Append(set.ElementsAs(out));
  return out;
}

}  // namespace images
