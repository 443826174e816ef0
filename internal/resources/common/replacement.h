// Attributes that the platform cannot change on an existing object, for
// resources whose API has no update call: a configured change of one of them
// replaces the object instead of being planned as an update nothing sends.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_REPLACEMENT_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_REPLACEMENT_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/context.h"
#include "framework/planmodifier/planmodifier.h"
#include "framework/schema/schema.h"

namespace common {

// Puts `modifier` in front of the modifiers of the top-level attribute
// `name` of `schema` (which must have it), so that it plans the value before
// the generated steps do: a modifier that keeps the stored spelling of a
// value the platform answers in another form.
void PlanFirst(tf::schema::Schema& schema, std::string_view name, tf::planmodifier::ModifierPtr modifier);

// True when `m` is the standard use-state-for-unknown modifier.
bool IsUseStateForUnknown(const tf::planmodifier::ModifierPtr& m);

// Puts use-state-for-unknown in front of the modifiers of every top-level
// computed string, int64 or list attribute that carries the standard
// requires-replace modifier; a second one in front changes nothing.
void keepStateForReplaceOnlyComputed(const base::Context& ctx, tf::schema::Attributes& attributes);

// Replaces the object when the planned flag is unknown, or when it differs
// from the prior one, a null (or, in the state, unknown) flag counting as
// false. `description` is the modifier's description, plain and markdown.
tf::planmodifier::ModifierPtr requiresReplaceIfFlagChanges(std::string description);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_REPLACEMENT_H_
