/*
 * Decides, value by value, between what an answer carries and what the model already holds. The
 * functions for empty values look only at the two values, while the Kept ones also ask what the
 * answer is to and share one template for it. Nothing is stored between calls, so each result
 * follows from the arguments alone.
 */
#include "internal/resources/common/kept_values.h"

#include "internal/resources/common/model_values.h"

namespace common {

tf::types::StringValue StringKeepingEmpty(const tf::types::StringValue& held, const std::optional<std::string>& got) {
  if (got) return tf::types::StringValue::Known(*got);
  // Known is asked first, so that an unknown or null value is not taken for an empty text.
  if (tf::types::Known(held) && held.ValueString().empty()) return held;
  return tf::types::StringValue();
}

tf::types::StringValue TextKeepingEmpty(const tf::types::StringValue& held, const std::optional<std::string>& got) {
  // An empty answer is passed on as absent, so a held "x" answered with "" gives null, not "".
  return StringKeepingEmpty(held, got && !got->empty() ? got : std::nullopt);
}

tf::types::StringValue NoneAsHeld(const tf::types::StringValue& held, const std::optional<std::string>& got) {
  if (got && !got->empty()) return tf::types::StringValue::Known(*got);
  if (held.IsNull() || (tf::types::Known(held) && held.ValueString().empty())) return held;
  // Reached only when the held value is unknown or a non-empty text, so it has no form of none to
  // keep.
  return got ? tf::types::StringValue::Known(*got) : tf::types::StringValue::Null();
}

tf::types::MapValue TagsKeepingEmpty(const tf::types::MapValue& held, const std::optional<gen::Tags>& got,
                                     tf::diag::Diagnostics& diags) {
  if (!got && tf::types::Known(held) && held.Elements().empty()) return held;
  return TagsToModel(got, diags);
}

namespace {

// `got` when present; else `held` when the answer is to a write and `held`
// is known; else null.
template <typename V, typename T>
V KeptAfter(const V& held, const std::optional<T>& got, AnswerTo to) {
  if (got) return V::Known(*got);
  return to == AnswerTo::kWrite && tf::types::Known(held) ? held : V::Null();
}

}  // namespace

tf::types::StringValue KeptString(const tf::types::StringValue& held, const std::optional<std::string>& got,
                                  AnswerTo to) {
  return KeptAfter(held, got, to);
}

tf::types::Int64Value KeptInt64(const tf::types::Int64Value& held, const std::optional<std::int64_t>& got,
                                AnswerTo to) {
  return KeptAfter(held, got, to);
}

tf::types::BoolValue KeptBool(const tf::types::BoolValue& held, const std::optional<bool>& got, AnswerTo to) {
  return KeptAfter(held, got, to);
}

tf::types::Float64Value KeptFloat64(const tf::types::Float64Value& held, const std::optional<double>& got,
                                    AnswerTo to) {
  // Must come before KeptAfter, which would build a new value from the double and lose the
  // configured number's own text.
  if (got && tf::types::Known(held) && held.ValueFloat64() == *got) return held;
  return KeptAfter(held, got, to);
}

}  // namespace common
