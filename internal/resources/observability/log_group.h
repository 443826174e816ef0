// velmora_log_group's own step beside its generated unit
// (resource_log_group): the replacement of a group whose configuration
// removes its retention.
#ifndef VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_LOG_GROUP_H_
#define VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_LOG_GROUP_H_

#include "base/context.h"
#include "framework/resource/resource.h"

namespace observability {

// The log group's plan rule. Without retention_days the platform applies
// the project's retention policy, and no update unsets a retention once
// given: a group whose configuration set it and no longer does is replaced
// (its retention planned unknown, the new group's policy). Whether the
// configuration set it is kept in the resource's private state, since the
// state holds the platform's retention either way.
void logGroupPlanRules(const base::Context& ctx, const tf::resource::ModifyPlanRequest& req,
                       tf::resource::ModifyPlanResponse& resp);

}  // namespace observability

#endif  // VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_LOG_GROUP_H_
