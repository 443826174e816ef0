// The plan modifier of a list of strings that the platform keeps in an order
// of its own (ids it sorts, or lists it answers in the order it stores).
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_SAME_MEMBERS_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_SAME_MEMBERS_H_

#include "framework/planmodifier/planmodifier.h"

namespace common {

// When the configuration holds the same strings as the prior state, the same
// number of times, the plan keeps the state's list, so that an order of no
// meaning plans no change (and, placed before requires-replace, no
// replacement). Null, unknown or partly unknown lists are left as planned.
tf::planmodifier::ModifierPtr sameMembersKeepState();

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_SAME_MEMBERS_H_
