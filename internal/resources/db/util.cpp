#include "internal/resources/db/util.h"

#include <utility>

#include "internal/resources/common/model_values.h"

namespace db {

namespace types = tf::types;

bool isTrue(const types::BoolValue& v) { return !v.IsNull() && !v.IsUnknown() && v.ValueBool(); }
bool knownList(const types::ListValue& v) { return !v.IsUnknown(); }

std::optional<gen::List<std::string>> listStrings(const base::Context&, const types::ListValue& v,
                                                  tf::diag::Diagnostics& diags) {
  if (v.IsNull() || v.IsUnknown()) return std::nullopt;
  std::vector<std::string> elements;
  tf::diag::Diagnostics conversion = v.ElementsAs(elements);
  const bool failed = conversion.HasError();
  diags.Append(std::move(conversion));
  if (failed) return std::nullopt;
  return gen::List<std::string>(std::move(elements));
}

std::optional<gen::Tags> mapStrings(const base::Context&, const types::MapValue& v, tf::diag::Diagnostics& diags) {
  return common::TagsFromModel(v, diags);
}

void setTags(const base::Context&, types::MapValue& target, const std::optional<gen::Tags>& tags,
             tf::diag::Diagnostics& diags) {
  if ((!tags || tags->empty()) && (target.IsNull() || target.IsUnknown())) {
    target = types::MapValue::Null(types::StringType());
    return;
  }
  target = common::TagsToModel(tags.value_or(gen::Tags::Empty()), diags);
}

}  // namespace db
