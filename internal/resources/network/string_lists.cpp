/*
 * Converts string lists between framework values and the API's optional lists, and decides which
 * order is stored. For an answer, answeredInputList handles the empty cases itself and otherwise
 * passes the list through stringListOrEmpty to keepHeldOrder. stringsIfKnown serves the opposite
 * direction, from a plan to a request.
 */
#include "internal/resources/network/string_lists.h"

#include <utility>
#include <vector>

#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/model_values.h"

namespace network {

namespace types = tf::types;

types::ListValue stringListOrEmpty(const base::Context&, const std::optional<gen::List<std::string>>& list) {
  std::vector<types::AnyValue> elements;
  if (list) {
    elements.reserve(list->size());
    for (const auto& s : *list) elements.emplace_back(types::StringValue::Known(s));
  }
  // These diagnostics stay local: a failure is not reported to the caller but gives a known empty
  // list.
  tf::diag::Diagnostics diags;
  auto value = types::ListValue::New(types::StringType(), std::move(elements), diags);
  if (diags.HasError()) return types::ListValue::Must(types::StringType(), {});
  return value;
}

std::optional<gen::List<std::string>> stringsIfKnown(const types::ListValue& list, tf::diag::Diagnostics& diags) {
  if (list.IsNull() || list.IsUnknown()) return std::nullopt;
  std::vector<std::string> strings;
  auto converted = list.ElementsAs(strings);
  // Appended before the check, so that warnings of a successful conversion reach the caller too.
  diags.Append(converted);
  if (converted.HasError()) return std::nullopt;
  return gen::List<std::string>(std::move(strings));
}

types::ListValue keepHeldOrder(const base::Context& ctx, const types::ListValue& held, types::ListValue answered) {
  std::vector<std::string> strings;
  if (answered.IsNull() || answered.IsUnknown() || answered.ElementsAs(strings).HasError()) return answered;
  if (common::sameMembers(ctx, held, strings)) return held;
  return answered;
}

types::ListValue answeredInputList(const base::Context& ctx, const types::ListValue& held,
                                   const std::optional<gen::List<std::string>>& answered) {
  if (answered && !answered->empty()) return keepHeldOrder(ctx, held, stringListOrEmpty(ctx, answered));
  // Only null is kept: an unknown `held` goes on to the next line and becomes a known empty list.
  if (held.IsNull()) return held;
  return stringListOrEmpty(ctx, answered);
}

}  // namespace network
