#include "internal/resources/network/values.h"

#include <map>
#include <utility>

#include "internal/resources/common/model_values.h"

namespace network {

namespace types = tf::types;

void syncOptionalString(types::StringValue& value, const std::optional<std::string>& answer) {
  if (answer) {
    value = types::StringValue::Known(*answer);
    return;
  }
  if (types::Known(value) && value.ValueString().empty()) return;
  value = types::StringValue();
}

types::StringValue nonEmptyString(const std::optional<std::string>& answer) {
  if (!answer || answer->empty()) return types::StringValue();
  return types::StringValue::Known(*answer);
}

void syncTags(types::MapValue& value, const std::optional<gen::Tags>& answer, tf::diag::Diagnostics& diags) {
  if (!answer && types::Known(value) && value.Elements().empty()) return;
  value = common::TagsToModel(answer, diags);
}

types::ListValue nullableStringList(const std::vector<std::string>* answer) {
  if (answer == nullptr) return types::ListValue::Null(types::StringType());
  std::vector<types::AnyValue> elements;
  elements.reserve(answer->size());
  for (const auto& s : *answer) elements.emplace_back(types::StringValue::Known(s));
  return types::ListValue::Must(types::StringType(), std::move(elements));
}

}  // namespace network
