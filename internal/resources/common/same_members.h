// The plan modifier of a list of strings that the platform keeps in an order
// of its own (ids it sorts, or lists it answers in the order it stores), and
// the modifier every area builds for a value the platform keeps in an order
// or a form of its own.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_SAME_MEMBERS_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_SAME_MEMBERS_H_

#include <functional>
#include <string>

#include "framework/planmodifier/planmodifier.h"

namespace common {

// Whether a configured value means what the state holds (the same members
// in the platform's order, or in its form).
using KeepsStored = std::function<bool(const tf::tftypes::Value& configured, const tf::tftypes::Value& stored)>;

// The plan modifier that plans the stored value where `keeps` holds for the
// configuration and the prior state, and leaves the plan as it is
// otherwise; `description` is its Description and MarkdownDescription.
tf::planmodifier::ModifierPtr keepStoredWhen(std::string description, KeepsStored keeps);

// True when `configured` and `stored` are known, non-null collections of as
// many elements and each configured element, in order, is by `same` a
// stored element of its own: the first that `same` holds for and no earlier
// configured element took.
bool MatchesOneForOne(const tf::tftypes::Value& configured, const tf::tftypes::Value& stored, const KeepsStored& same);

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
