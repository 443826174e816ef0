// Deprecated attribute aliases: a current attribute name and an older one
// that the schema still accepts (`floating_ip_pool` / `floating_ippool`).
// Resolve decides which value counts when a create builds its request.
#ifndef VELMORA_INTERNAL_DEPRECATED_DEPRECATED_H_
#define VELMORA_INTERNAL_DEPRECATED_DEPRECATED_H_

#include <optional>
#include <string>
#include <string_view>

#include "framework/diag/diagnostics.h"
#include "framework/tftypes/value.h"

namespace deprecated {

// What the schema says of the old name. One it marks deprecated (with a
// deprecation message) draws the framework's warning at itself whenever it
// is configured, so Resolve adds none of its own about it.
enum class OldName { kUnmarked, kMarkedDeprecated };

// A value is set when it is known and not empty. Both set and equal: a
// warning (none for an old name marked deprecated), the current value. Both
// set and different: an error, null. Only one set: that one, no diagnostic.
// Neither: null, and an error when `required`. Diagnostics are not bound to
// an attribute path.
tf::tftypes::Value Resolve(const tf::tftypes::Value& current, const tf::tftypes::Value& old,
                           std::string_view current_name, bool required, std::string_view old_name,
                           tf::diag::Diagnostics& diags, OldName marked = OldName::kUnmarked);

// The same for the framework's typed string value (V() is null).
template <typename V>
  requires requires(const V& v) {
    { v.IsNull() } -> std::convertible_to<bool>;
    { v.IsUnknown() } -> std::convertible_to<bool>;
    { v.ValueString() } -> std::convertible_to<std::string>;
  }
V Resolve(const V& current, const V& old, std::string_view current_name, bool required, std::string_view old_name,
          tf::diag::Diagnostics& diags, OldName marked = OldName::kUnmarked);

// ---- implementation ----

enum class Pick { kCurrent, kOld, kNone };

// The decision over the texts of the two values (absent: unset).
Pick Decide(std::optional<std::string_view> current, std::optional<std::string_view> old,
            std::string_view current_name, bool required, std::string_view old_name, tf::diag::Diagnostics& diags,
            OldName marked);

template <typename V>
  requires requires(const V& v) {
    { v.IsNull() } -> std::convertible_to<bool>;
    { v.IsUnknown() } -> std::convertible_to<bool>;
    { v.ValueString() } -> std::convertible_to<std::string>;
  }
V Resolve(const V& current, const V& old, std::string_view current_name, bool required, std::string_view old_name,
          tf::diag::Diagnostics& diags, OldName marked) {
  auto text = [](const V& v) -> std::optional<std::string> {
    if (v.IsNull() || v.IsUnknown()) return std::nullopt;
    std::string s(v.ValueString());
    if (s.empty()) return std::nullopt;
    return s;
  };
  const auto c = text(current);
  const auto o = text(old);
  switch (Decide(c, o, current_name, required, old_name, diags, marked)) {
    case Pick::kCurrent:
      return current;
    case Pick::kOld:
      return old;
    case Pick::kNone:
      break;
  }
  return V();
}

}  // namespace deprecated

#endif  // VELMORA_INTERNAL_DEPRECATED_DEPRECATED_H_
