/*
 * Adjusts the plan modifier lists of schema attributes and builds a replace rule for boolean
 * flags. Standard modifiers are recognised by their description text, so another modifier with the
 * same text would count as the standard one. Position in a list matters, which is why additions go
 * to the front.
 */
#include "internal/resources/common/replacement.h"

#include <string>
#include <utility>

#include "framework/planmodifier/standard.h"

namespace common {

bool IsUseStateForUnknown(const tf::planmodifier::ModifierPtr& m) {
  static const std::string keep = tf::planmodifier::UseStateForUnknown()->Description();
  return m != nullptr && m->Description() == keep;
}

void PlanFirst(tf::schema::Schema& schema, std::string_view name, tf::planmodifier::ModifierPtr modifier) {
  auto& modifiers = schema.attributes.at(std::string(name)).options.plan_modifiers;
  modifiers.insert(modifiers.begin(), std::move(modifier));
}

void keepStateForReplaceOnlyComputed(const base::Context&, tf::schema::Attributes& attributes) {
  for (auto& [name, a] : attributes) {
    if (a.kind != tf::schema::AttributeKind::kString && a.kind != tf::schema::AttributeKind::kInt64 &&
        a.kind != tf::schema::AttributeKind::kList) {
      continue;
    }
    if (!a.IsComputed()) continue;
    auto& modifiers = a.options.plan_modifiers;
    static const std::string replace = tf::planmodifier::RequiresReplace()->Description();
    bool replaces = false;
    for (const auto& m : modifiers) replaces = replaces || (m != nullptr && m->Description() == replace);
    // Just the front entry is checked: [replace] becomes [keep, replace] and [keep, replace]
    // stays, while [replace, keep] still gets a keep in front, so the stored value is planned
    // before replacement is judged.
    if (!replaces || (!modifiers.empty() && IsUseStateForUnknown(modifiers.front()))) continue;
    modifiers.insert(modifiers.begin(), tf::planmodifier::UseStateForUnknown());
  }
}

tf::planmodifier::ModifierPtr requiresReplaceIfFlagChanges(std::string description) {
  return tf::planmodifier::RequiresReplaceIf(
      [](const base::Context&, const tf::planmodifier::Request& req, bool& replace, tf::diag::Diagnostics&) {
        // An unknown plan could turn out to be either value, so it replaces without being
        // compared.
        if (req.plan_value.IsUnknown()) {
          replace = true;
          return;
        }
        // Null is tested before AsBool and reads as false: null planned over a stored false keeps
        // the object, over a stored true replaces it.
        const bool planned = !req.plan_value.IsNull() && req.plan_value.AsBool();
        const bool prior = req.state_value.IsKnown() && !req.state_value.IsNull() && req.state_value.AsBool();
        replace = planned != prior;
      },
      description, description);
}

}  // namespace common
