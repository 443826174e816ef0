// velmora_target_group: a target group of a project. Only display_name
// changes in place (PATCH); every other input replaces it. Neither Create
// nor Delete waits; ImportState takes "<project_id>/<id>" (or "<id>" with a
// default project).
//
// The steps below are declared for tests; none keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_LB_TARGET_GROUP_H_
#define VELMORA_INTERNAL_RESOURCES_LB_TARGET_GROUP_H_

#include <memory>

#include "api/gen/loadbalancing.gen.h"
#include "codegen/generated/resource_target_group.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/idempotency_inputs.h"

namespace lb {

using resource_target_group::TargetGroupModel;

// Copies the platform's target group into `model`. A configured "" of
// display_name that the answer leaves out stays; absent
// auto_scaling_group_ids is an empty list.
void syncTGState(TargetGroupModel& model, const gen::TargetGroup& tg);

// Create: scope "velmora_target_group/<project>/<name>", fingerprint
// name|vpc_id|port|target_type, then protocol (it replaces the group and is
// sent) when set.
common::IdempotencyInputs targetGroupCreateIdempotency(const TargetGroupModel& plan);

// A configured velmora_target_group; for tests.
std::unique_ptr<tf::resource::Resource> NewTargetGroupResourceForTest(std::shared_ptr<const common::clientAPI> client);

}  // namespace lb

#endif  // VELMORA_INTERNAL_RESOURCES_LB_TARGET_GROUP_H_
