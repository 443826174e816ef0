// The plan modifier of a list of strings that the platform keeps in an order
// of its own (ids it sorts, or lists it answers in the order it stores).
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_SAME_MEMBERS_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_SAME_MEMBERS_H_

#include <string>

#include "framework/planmodifier/planmodifier.h"

namespace common {

// When the configuration holds the same strings as the prior state, the same
// number of times, the plan keeps the state's list, so that an order of no
// meaning plans no change (and, placed before requires-replace, no
// replacement). Null, unknown or partly unknown lists are left as planned.
tf::planmodifier::ModifierPtr sameMembersKeepState();

// Requires-replace for an optional list input that the platform holds no
// members of both when it is left out and when it is sent empty: a change
// asks for replacement unless the prior and the planned list are each null
// or empty, which are the same object. The plan then keeps the configured
// value, so the resource's plan step (keepPriorWhenInputsUnchanged) plans the
// rest as stored and its Update writes the plan.
tf::planmodifier::ModifierPtr requiresReplaceEmptyIsNull();

// Requires-replace for an input the platform never answers with (a value a
// create sends once): a changed value replaces the object unless the prior
// state holds none, which it does not after an import, so that the first
// configured value is taken in place. Its text names the object as `noun`.
tf::planmodifier::ModifierPtr requiresReplaceUnlessNew(const std::string& noun);

// True when `m` is requiresReplaceEmptyIsNull's modifier.
bool IsRequiresReplaceEmptyIsNull(const tf::planmodifier::ModifierPtr& m);

// True for a null value and a known empty collection.
bool HoldsNoMembers(const tf::tftypes::Value& v);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_SAME_MEMBERS_H_
