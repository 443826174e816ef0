/*
 * Converts string maps and lists between the model's attributes and the API's records, in both
 * directions. On the way out, a null or unknown attribute becomes no value, which lets the body
 * builder choose between leaving the field out and sending it empty. On the way back, the prior
 * value settles how an empty answer is stored. The functions keep no state, and all but
 * stringListValue report conversion problems through the caller's diagnostics.
 */
#include "internal/resources/backup/values.h"

#include <map>
#include <utility>

#include "framework/types/primitive.h"
#include "internal/resources/common/model_values.h"

namespace backup {

namespace types = tf::types;

std::optional<gen::Map<std::string>> mapValue(const base::Context&, const types::MapValue& value,
                                              tf::diag::Diagnostics& diags) {
  if (value.IsNull() || value.IsUnknown()) return std::nullopt;
  std::map<std::string, std::string> entries;
  // A conversion error does not stop the function: a map is still returned, so callers have to
  // look at the diagnostics.
  diags.Append(value.ElementsAs(entries));
  return gen::Map<std::string>(gen::Map<std::string>::Base(entries.begin(), entries.end()));
}

types::MapValue mapToState(const base::Context&, const gen::Map<std::string>& returned, const types::MapValue& prior,
                           tf::diag::Diagnostics& diags) {
  if (returned.empty()) {
    if (prior.IsNull() || prior.IsUnknown()) return types::MapValue::Null(types::StringType());
    return types::MapValue::Must(types::StringType(), {});
  }
  std::map<std::string, types::AnyValue> elements;
  for (const auto& [key, value] : returned) elements.emplace(key, types::StringValue::Known(value));
  return types::MapValue::New(types::StringType(), std::move(elements), diags);
}

std::optional<gen::List<std::string>> stringListValue(const types::ListValue& value) {
  if (value.IsNull() || value.IsUnknown()) return std::nullopt;
  std::vector<std::string> out;
  out.reserve(value.Elements().size());
  for (const auto& element : value.Elements()) {
    // The cast gives a null pointer for an element that is not a string, and such an element is
    // skipped like a null one.
    const auto* s = element.As<types::StringValue>();
    if (s != nullptr && !s->IsNull()) out.push_back(s->ValueString());
  }
  return gen::List<std::string>(std::move(out));
}

types::ListValue listToState(const base::Context& ctx, const std::vector<std::string>& returned,
                             tf::diag::Diagnostics& diags, const types::ListValue& prior) {
  if (returned.empty()) {
    if (prior.IsNull() || prior.IsUnknown()) return types::ListValue::Null(types::StringType());
    return types::ListValue::Must(types::StringType(), {});
  }
  // Returning the prior keeps a mere reordering from showing as a change: with a prior of vol-b,
  // vol-a and an answer of vol-a, vol-b, the state stays vol-b, vol-a.
  if (common::sameMembers(ctx, prior, returned)) return prior;
  std::vector<types::AnyValue> items;
  for (const auto& s : returned) items.push_back(types::StringValue::Known(s));
  return types::ListValue::New(types::StringType(), std::move(items), diags);
}

}  // namespace backup
