/*
 * Picks the stored description in three steps, each reached only when the one before finds nothing
 * to use.
 */
#include "internal/resources/observability/values.h"


namespace observability {

namespace types = tf::types;

types::StringValue keptDescription(const types::StringValue& held, const std::optional<std::string>& got) {
  if (got && !got->empty()) return types::StringValue::Known(*got);
  // An Unknown held value fails both tests, so the answer decides.
  if (held.IsNull() || (types::Known(held) && held.ValueString().empty())) return held;
  return got ? types::StringValue::Known(*got) : types::StringValue::Null();
}

}  // namespace observability
