/*
 * Decides whether a state keeps its held version or takes the answered one, by comparing majors.
 * The two functions part ways on an exact held version: "16.3" answered by "16.4" stays in
 * HeldOfSameMajor and is replaced in HeldMetByAnswer.
 */
#include "internal/resources/common/version_values.h"

#include "internal/resources/common/major_version.h"

namespace common {

namespace types = tf::types;

types::StringValue HeldOfSameMajor(const types::StringValue& held, const std::optional<std::string>& answered) {
  if (!answered || answered->empty()) return types::StringValue::Null();
  // Null and unknown are ruled out first, so majorOf is given known text.
  const bool kept = !held.IsNull() && !held.IsUnknown() && majorOf(held.ValueString()) == majorOf(*answered);
  return kept ? held : types::StringValue::Known(*answered);
}

types::StringValue HeldMetByAnswer(const types::StringValue& held, const std::string& answered) {
  if (held.IsNull() || held.IsUnknown()) return types::StringValue::Known(answered);
  const std::string& configured = held.ValueString();
  // Without a dot the held text is a bare major, for which equal majors suffice.
  const bool met = majorOf(configured) == majorOf(answered) &&
                   (configured.find('.') == std::string::npos || configured == answered);
  return met ? held : types::StringValue::Known(answered);
}

}  // namespace common
