#include "internal/resources/images/values.h"

#include <map>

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

types::MapValue tagsToState(const std::optional<gen::Tags>& tags, const types::MapValue& prior) {
  const types::MapValue null = types::MapValue::Null(types::StringType());
  if (!tags) return prior.IsUnknown() ? null : prior;
  if (tags->empty()) {
    if (prior.IsNull() || prior.IsUnknown()) return null;
    return types::MapValue::Must(types::StringType(), {});
  }
  std::map<std::string, types::AnyValue> entries;
  for (const auto& [k, v] : *tags) entries.emplace(k, types::StringValue::Known(v));
  return types::MapValue::Must(types::StringType(), std::move(entries));
}

}  // namespace images
