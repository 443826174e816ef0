/*
 * Turns a string list from a platform answer into the model's list value, so that a mere
 * reordering does not show up as a change.
 */
#include "internal/resources/platform/values.h"

#include <utility>
#include <vector>

namespace platform {

namespace types = tf::types;

types::ListValue stringListFromAnswer(const base::Context& ctx, const types::ListValue& current,
                                      const gen::List<std::string>& answer, tf::diag::Diagnostics& diags) {
  // Checked before the vector conversion, after which null and empty could no longer be told
  // apart.
  if (answer.IsNull()) return types::ListValue::Null(types::StringType());
  const std::vector<std::string>& strings = answer;
  if (common::sameMembers(ctx, current, strings)) return current;
  std::vector<types::AnyValue> elements;
  elements.reserve(strings.size());
  for (const auto& s : strings) elements.emplace_back(types::StringValue::Known(s));
  return types::ListValue::New(types::StringType(), std::move(elements), diags);
}

}  // namespace platform
