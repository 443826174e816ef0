#include "internal/resources/images/values.h"

#include <map>

namespace images {

namespace types = tf::types;

std::string utcTime(const gen::Time& time) {
  gen::Time utc = time;
  utc.nanos = 0;
  utc.offset = 0;
  return gen::FormatTime(utc);
}

types::StringValue nullableTime(const std::optional<gen::Time>& time) {
  return time ? types::StringValue::Known(utcTime(*time)) : types::StringValue::Null();
}

types::SetValue stringSet(const std::vector<std::string>& items) {
  std::vector<types::AnyValue> elements;
  for (const auto& s : items) elements.emplace_back(types::StringValue::Known(s));
  return types::SetValue::Must(types::StringType(), std::move(elements));
}

types::ListValue stringList(const std::vector<std::string>& items) {
  std::vector<types::AnyValue> elements;
  for (const auto& s : items) elements.emplace_back(types::StringValue::Known(s));
  return types::ListValue::Must(types::StringType(), std::move(elements));
}

std::vector<std::string> stringsOf(const types::SetValue& set, tf::diag::Diagnostics& diags) {
  std::vector<std::string> out;
  if (set.IsNull() || set.IsUnknown()) return out;
  diags.Append(set.ElementsAs(out));
  return out;
}

std::vector<std::string> stringsOf(const types::ListValue& list, tf::diag::Diagnostics& diags) {
  std::vector<std::string> out;
  if (list.IsNull() || list.IsUnknown()) return out;
  diags.Append(list.ElementsAs(out));
  return out;
}

std::optional<gen::Tags> tagsOf(const types::MapValue& map, tf::diag::Diagnostics& diags) {
  if (map.IsNull() || map.IsUnknown()) return std::nullopt;
  std::map<std::string, std::string> entries;
  tf::diag::Diagnostics got = map.ElementsAs(entries);
  const bool failed = got.HasError();
  diags.Append(got);
  if (failed) return std::nullopt;
  gen::Tags tags = gen::Tags::Empty();
  for (auto& [k, v] : entries) tags[k] = std::move(v);
  return tags;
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
