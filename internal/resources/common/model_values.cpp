/*
 * Converts between framework values, which are null, unknown or known, and the optional fields of
 * the API. Going out, null and unknown both turn into absent, except in StringOrCleared, which
 * also looks at the prior value to tell a removed text from one that was never set. Coming back,
 * absent turns into null. Reading a collection out of the model can fail; those functions hand the
 * errors to the caller's diagnostics, while sameMembers just answers false.
 */
#include "internal/resources/common/model_values.h"

#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/types/primitive.h"

namespace common {

namespace types = tf::types;

std::optional<std::string> OptionalString(const types::StringValue& value) {
  if (!types::Known(value)) return std::nullopt;
  return value.ValueString();
}

std::optional<std::string> StringOrCleared(const types::StringValue& planned, const types::StringValue& prior) {
  // This has to come before OptionalString, which gives absent for a null plan and would lose the
  // removal. An unknown prior counts as held too, since only null is tested.
  if (planned.IsNull() && !prior.IsNull()) return std::string();
  return OptionalString(planned);
}

std::optional<std::int64_t> OptionalInt64(const types::Int64Value& value) {
  if (!types::Known(value)) return std::nullopt;
  return value.ValueInt64();
}

types::StringValue NullableString(const std::optional<std::string>& value) {
  return value ? types::StringValue::Known(*value) : types::StringValue::Null();
}

types::Int64Value NullableInt64(const std::optional<std::int64_t>& value) {
  return value ? types::Int64Value::Known(*value) : types::Int64Value::Null();
}

types::BoolValue NullableBool(const std::optional<bool>& value) {
  return value ? types::BoolValue::Known(*value) : types::BoolValue::Null();
}

types::StringValue NullIfEmpty(const std::optional<std::string>& value) {
  return value && !value->empty() ? types::StringValue::Known(*value) : types::StringValue::Null();
}

types::ListValue StringList(const std::vector<std::string>& values) {
  std::vector<types::AnyValue> elements;
  for (const auto& v : values) elements.emplace_back(types::StringValue::Known(v));
  return types::ListValue::Must(types::StringType(), std::move(elements));
}

types::SetValue StringSet(const std::vector<std::string>& values) {
  std::vector<types::AnyValue> elements;
  for (const auto& v : values) elements.emplace_back(types::StringValue::Known(v));
  return types::SetValue::Must(types::StringType(), std::move(elements));
}

std::optional<gen::List<std::string>> ListFromModel(const types::ListValue& list, tf::diag::Diagnostics& diags) {
  auto strings = StringsOf(list, diags);
  if (!strings) return std::nullopt;
  return gen::List<std::string>(std::move(*strings));
}

std::optional<gen::Tags> TagsFromModel(const types::MapValue& tags, tf::diag::Diagnostics& diags) {
  if (tags.IsNull() || tags.IsUnknown()) return std::nullopt;
  std::map<std::string, std::string> entries;
  tf::diag::Diagnostics conversion = tags.ElementsAs(entries);
  // Read before the move below, which leaves nothing reliable to ask in `conversion`. Asking
  // `diags` instead would also count errors the caller had collected earlier.
  const bool failed = conversion.HasError();
  diags.Append(std::move(conversion));
  if (failed) return std::nullopt;
  return gen::Tags(gen::Tags::Base(entries.begin(), entries.end()));
}

types::MapValue TagsToModel(const std::optional<gen::Tags>& tags, tf::diag::Diagnostics& diags) {
  if (!tags) return types::MapValue::Null(types::StringType());
  std::map<std::string, types::AnyValue> elements;
  for (const auto& [key, value] : *tags) elements.emplace(key, types::StringValue::Known(value));
  return types::MapValue::New(types::StringType(), std::move(elements), diags);
}

std::string TagsFingerprint(const types::MapValue& tags) {
  if (tags.IsNull() || tags.IsUnknown()) return "";
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : tags.Elements()) {
    // An element of another type gives a null pointer and is written as JSON null, as a null or
    // unknown string is. Its key therefore still shows in the text, and it differs from a known
    // "".
    const auto* text = value.As<types::StringValue>();
    object[key] = text != nullptr && types::Known(*text) ? nlohmann::json(text->ValueString())
                                                                           : nlohmann::json(nullptr);
  }
  // nlohmann's default object is a sorted map, so the order of insertion has no effect on the
  // text.
  return object.dump();
}

bool sameMembers(const base::Context&, const types::ListValue& list, const std::vector<std::string>& strings) {
  if (list.IsNull() || list.IsUnknown()) return false;
  std::vector<std::string> elements;
  if (list.ElementsAs(elements).HasError()) return false;
  // With equal sizes, using up one count per element proves equality without a check for
  // leftovers. For the list a, a, b against the strings a, b, b the second "a" finds its count at
  // 0 and the answer is false.
  if (elements.size() != strings.size()) return false;
  std::map<std::string, int> counts;
  for (const auto& s : strings) ++counts[s];
  for (const auto& e : elements) {
    auto it = counts.find(e);
    if (it == counts.end() || it->second == 0) return false;
    --it->second;
  }
  return true;
}

void FalseIfUnset(types::BoolValue& v) {
  if (v.IsNull() || v.IsUnknown()) v = types::BoolValue::Known(false);
}

}  // namespace common
