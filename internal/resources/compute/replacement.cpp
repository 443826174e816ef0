/*
 * Walks the given names and appends two plan modifiers to each matching attribute, changing the
 * caller's schema in place.
 */
#include "internal/resources/compute/replacement.h"

#include <string>

#include "framework/planmodifier/standard.h"

namespace compute {

void ReplaceOnChange(tf::schema::Schema& schema, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    auto it = schema.attributes.find(std::string(name));
    // A name the schema does not have is skipped without an error.
    if (it == schema.attributes.end()) continue;
    auto& modifiers = it->second.options.plan_modifiers;
    modifiers.push_back(tf::planmodifier::UseStateForUnknown());
    modifiers.push_back(tf::planmodifier::RequiresReplace());
  }
}

}  // namespace compute
