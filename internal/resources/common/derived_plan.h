// The resource-level plan step for values the platform works out from an
// input. Such a value keeps its stored value through use-state-for-unknown
// while nothing changes; once an input it comes from plans another value,
// the platform works it out anew, and a plan that kept the stored value
// would fail the apply ("Provider produced inconsistent result").
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_DERIVED_PLAN_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_DERIVED_PLAN_H_

#include <initializer_list>
#include <string_view>

#include "framework/resource/resource.h"

namespace common {

// When any of `inputs` (top-level attributes) plans a value other than its
// stored one (as the attribute's values compare; an unknown plan counts as
// another value), each of `derived` (computed top-level attributes) is
// planned unknown. Does nothing on create or destroy, and leaves a derived
// value the plan already holds open.
void openDerivedWhenInputsChange(const tf::resource::ModifyPlanRequest& req, tf::resource::ModifyPlanResponse& resp,
                                 std::initializer_list<std::string_view> inputs,
                                 std::initializer_list<std::string_view> derived);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_DERIVED_PLAN_H_
