// velmora_lb_target's hooks (a generated unit, which finds the target in the
// group's paged list); nothing here keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_LB_TARGET_H_
#define VELMORA_INTERNAL_RESOURCES_LB_TARGET_H_

#include <string_view>

#include "api/gen/loadbalancing.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_lb_target.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/waited_delete.h"  // common::GoneOrTaken, the description's Gone hook

namespace lb {

using targetModel = resource_lb_target::LbTargetModel;

// Copies one listed or registered target into `model`: id is
// "<target group>/<target>"; an absent weight is 1 and an absent address
// "". A target type the answer leaves out keeps the model's value, and an
// unknown one becomes null. A configured "" address stays: it asks for no
// address, and the platform resolves instance and network-interface targets
// itself. project_id is not touched.
void syncTargetState(targetModel& model, const gen::Target& target);

// The import (the frame's Import): refused, since a registration is no
// object of its own that one identifier names.
void importTarget(const base::Context&, const tf::resource::ImportStateRequest& req,
                  tf::resource::ImportStateResponse& resp, std::string_view default_project);

// The deregistration (the body of the state), then, once the platform took
// it (200, 202 or 204), the wait until the group's listing no longer lists
// the target, every second for at most 2 minutes (a 404 of a page: the group
// is gone, and the target with it); the wait's error is the delete's.
base::Result<gen::DeregisterTargetResponse> deregisterTarget(const common::frameTools& t, const base::Context& ctx,
                                                             const targetModel& m);

}  // namespace lb

#endif  // VELMORA_INTERNAL_RESOURCES_LB_TARGET_H_
