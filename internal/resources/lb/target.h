// velmora_lb_target: one target registered in a target group. Registration
// is an action of the group, so every change deregisters and registers
// again (replacement); Update and import are refused. Read finds the target
// in the group's paged list; Delete deregisters it and waits until the
// group no longer lists it.
//
// The steps below are declared for tests; none keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_LB_TARGET_H_
#define VELMORA_INTERNAL_RESOURCES_LB_TARGET_H_

#include <memory>

#include "api/gen/loadbalancing.gen.h"
#include "codegen/generated/resource_lb_target.h"
#include "framework/resource/resource.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace lb {

using targetModel = resource_lb_target::LbTargetModel;

// The registration body: targetId and port; ipAddress when known and not
// empty; targetType and weight when known.
gen::RegisterTargetRequest buildRegisterTargetBody(const targetModel& plan);

// Copies one listed or registered target into `model`: id is
// "<target group>/<target>"; an absent weight is 1 and an absent address
// "". A target type the answer leaves out keeps the model's value, and an
// unknown one becomes null. A configured "" address stays: it asks for no
// address, and the platform resolves instance and network-interface targets
// itself. project_id is not touched.
void syncTargetState(targetModel& model, const gen::Target& target);

// A configured velmora_lb_target whose delete waits on `clock`; for tests.
std::unique_ptr<tf::resource::Resource> NewTargetResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                 const velmoraclient::WaitClock& clock);

}  // namespace lb

#endif  // VELMORA_INTERNAL_RESOURCES_LB_TARGET_H_
