// velmora_log_group: a project's log group, created, changed and deleted in
// one call each. The constructor is in observability.h; these are the steps
// tests look at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_LOG_GROUP_H_
#define VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_LOG_GROUP_H_

#include "api/gen/observability.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_log_group.h"
#include "framework/diag/diagnostics.h"

namespace observability {

// Copies the platform's record into `model`. An absent description, origin
// or tags map is null, an absent emfEnabled false; a configured "" or {}
// that the platform leaves out stays as it is in `model`.
void syncLogGroupState(const base::Context& ctx, resource_log_group::LogGroupModel& model, const gen::LogGroup& group,
                       tf::diag::Diagnostics& diags);

}  // namespace observability

#endif  // VELMORA_INTERNAL_RESOURCES_OBSERVABILITY_LOG_GROUP_H_
