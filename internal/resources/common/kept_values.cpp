#include "internal/resources/common/kept_values.h"

#include "internal/resources/common/model_values.h"

namespace common {

tf::types::StringValue StringKeepingEmpty(const tf::types::StringValue& held, const std::optional<std::string>& got) {
  if (got) return tf::types::StringValue::Known(*got);
  if (tf::types::Known(held) && held.ValueString().empty()) return held;
  return tf::types::StringValue();
}

tf::types::StringValue TextKeepingEmpty(const tf::types::StringValue& held, const std::optional<std::string>& got) {
  return StringKeepingEmpty(held, got && !got->empty() ? got : std::nullopt);
}

tf::types::MapValue TagsKeepingEmpty(const tf::types::MapValue& held, const std::optional<gen::Tags>& got,
                                     tf::diag::Diagnostics& diags) {
  if (!got && tf::types::Known(held) && held.Elements().empty()) return held;
  return TagsToModel(got, diags);
}

}  // namespace common
