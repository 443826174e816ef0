// velmora_lb_target's steps of its own; the resource is the generated unit
// of codegen/lb_target.yaml (resource_lb_target::NewResource), which finds
// the target in the group's paged list. Delete deregisters it and waits
// until the group no longer lists it.
//
// None keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_LB_TARGET_H_
#define VELMORA_INTERNAL_RESOURCES_LB_TARGET_H_


#include "api/gen/loadbalancing.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_lb_target.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/waited_delete.h"

namespace lb {

using targetModel = resource_lb_target::LbTargetModel;

// Copies one listed or registered target into `model`: id is
// "<target group>/<target>"; an absent weight is 1 and an absent address
// "". A target type the answer leaves out keeps the model's value, and an
// unknown one becomes null. A configured "" address stays: it asks for no
// address, and the platform resolves instance and network-interface targets
// itself. project_id is not touched.
void syncTargetState(targetModel& model, const gen::Target& target);

// The deregistration, then the wait until the group no longer lists the
// target (a listing without a page leaves it listed); the wait's error is
// the delete's.
base::Result<gen::DeregisterTargetResponse> deregisterTarget(const common::frameTools& t, const base::Context& ctx,
                                                             const targetModel& m);

}  // namespace lb

#endif  // VELMORA_INTERNAL_RESOURCES_LB_TARGET_H_
