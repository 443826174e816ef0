/*
 * Chooses between the values given under a current attribute name and its older spelling. Resolve
 * reduces both to optional texts, Decide compares them and adds any diagnostic, and Resolve then
 * returns the chosen value itself. The template in the header shares Decide, so both forms follow
 * the same rules.
 */
#include "internal/deprecated/deprecated.h"

#include <fmt/format.h>

namespace deprecated {
namespace {

// Null and unknown are ruled out before the text is read. The view borrows from the value, which
// must outlive it.
std::optional<std::string_view> TextOf(const tf::tftypes::Value& v) {
  if (v.IsNull() || v.IsUnknown() || v.AsString().empty()) return std::nullopt;
  return std::string_view(v.AsString());
}

}  // namespace

Pick Decide(std::optional<std::string_view> current, std::optional<std::string_view> old,
            std::string_view current_name, bool required, std::string_view old_name, tf::diag::Diagnostics& diags,
            OldName marked) {
  if (current && old) {
    // The comparison is exact, so "pool-a" and "POOL-A" are a conflict.
    if (*current == *old) {
      if (marked == OldName::kMarkedDeprecated) return Pick::kCurrent;
      diags.AddWarning(fmt::format("Both {} and {} are set", current_name, old_name),
                       fmt::format("They carry the same value, so this applies cleanly. Remove `{}` \u2014 it is "
                                   "deprecated and will be removed in a future release.",
                                   old_name));
      return Pick::kCurrent;
    }
    diags.AddError(fmt::format("Conflicting {} and {}", current_name, old_name),
                   fmt::format("`{}` is the deprecated spelling of `{}` and they are set to different values. Set "
                               "only `{}`.",
                               old_name, current_name, current_name));
    return Pick::kNone;
  }
  if (old) return Pick::kOld;
  if (current) return Pick::kCurrent;
  // An unknown value counts as unset, so a required argument that is still unknown ends here too.
  if (required) diags.AddError("Missing required argument", fmt::format("`{}` is required.", current_name));
  return Pick::kNone;
}

tf::tftypes::Value Resolve(const tf::tftypes::Value& current, const tf::tftypes::Value& old,
                           std::string_view current_name, bool required, std::string_view old_name,
                           tf::diag::Diagnostics& diags, OldName marked) {
  switch (Decide(TextOf(current), TextOf(old), current_name, required, old_name, diags, marked)) {
    case Pick::kCurrent:
      return current;
    case Pick::kOld:
      return old;
    case Pick::kNone:
      break;
  }
  // A conflict and a missing value both give null; only the diagnostics tell them apart.
  return tf::tftypes::Value::Null(tf::tftypes::Type::String());
}

}  // namespace deprecated
