// The resource-level plan step that keeps the prior state whole when no
// input changes. The framework opens every computed value as soon as the
// plan differs from the state; a plan modifier that then plans an input's
// stored value (a name that gained or lost a final dot, a list configured in
// another order than the platform keeps) leaves those values open, and the
// resource would plan an update nothing sends.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_KEEP_PRIOR_PLAN_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_KEEP_PRIOR_PLAN_H_

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "framework/resource/resource.h"

namespace common {

// When each of `inputs` (top-level attributes) plans its stored value (as
// the attribute's values compare), or, left out of the configuration, is
// open (so too a member of a configured object, such as a computed member
// of a nested input set in part), the whole plan becomes the prior state.
// An input whose requires-replace is requiresReplaceEmptyIsNull may also
// plan an empty list over a stored null, or null over a stored empty list:
// the plan is then the prior state with that input as configured, so that
// the update writes it and nothing else. Does nothing on create or destroy.
void keepPriorWhenInputsUnchanged(const tf::resource::ModifyPlanRequest& req, tf::resource::ModifyPlanResponse& resp,
                                  std::initializer_list<std::string_view> inputs);

void keepPriorWhenInputsUnchanged(const tf::resource::ModifyPlanRequest& req, tf::resource::ModifyPlanResponse& resp,
                                  const std::vector<std::string_view>& inputs);

// The same over every top-level attribute that is required or optional.
void keepPriorWhenInputsUnchanged(const tf::resource::ModifyPlanRequest& req, tf::resource::ModifyPlanResponse& resp);

// For a plan that changes some input (one keepPriorWhenInputsUnchanged
// does not keep whole), each list of `ordered` that plans its stored value
// while the configuration holds the same members in another order (the
// stored order a same-members plan modifier kept) plans the configured
// order: the update sends it, and the state keeps it. Does nothing on
// create or destroy, or when no input changes.
void configuredOrderWhenUpdated(const tf::resource::ModifyPlanRequest& req, tf::resource::ModifyPlanResponse& resp,
                                std::initializer_list<std::string_view> ordered);

// The names of the top-level attributes of `schema` that a configuration
// sets (required or optional; a computed-only one is the platform's), in
// name order, but for those in `except`. The names point into `schema`.
std::vector<std::string_view> SettableAttributes(const tf::schema::Schema& schema,
                                                 std::span<const std::string_view> except = {});

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_KEEP_PRIOR_PLAN_H_
