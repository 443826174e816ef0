/*
 * Converts between plain string vectors and the framework's string lists, keeping element order.
 * Absent and empty stay distinct both ways: a null pointer becomes a null list, while an empty
 * vector becomes a known list with no elements.
 */
#include "internal/resources/lb/values.h"

#include <utility>

namespace lb {

namespace types = tf::types;

std::vector<types::StringValue> stringValues(const std::vector<std::string>& strings) {
  std::vector<types::StringValue> out;
  out.reserve(strings.size());
  for (const auto& s : strings) out.push_back(types::StringValue::Known(s));
  return out;
}

std::pair<std::vector<std::string>, bool> stringList(const base::Context&, const types::ListValue& list,
                                                     tf::diag::Diagnostics& diags) {
  if (list.IsNull() || list.IsUnknown()) return {{}, false};
  std::vector<std::string> out;
  diags.Append(list.ElementsAs(out));
  // The flag stays true even when ElementsAs reported errors, so a caller has to check diags too.
  return {std::move(out), true};
}

types::ListValue optStringList(const base::Context&, const std::vector<std::string>* strings,
                               tf::diag::Diagnostics& diags) {
  if (!strings) return types::ListValue::Null(types::StringType());
  std::vector<types::AnyValue> elements;
  elements.reserve(strings->size());
  for (const auto& s : *strings) elements.emplace_back(types::StringValue::Known(s));
  return types::ListValue::New(types::StringType(), std::move(elements), diags);
}

}  // namespace lb
