// velmora_asg_auto_scaling_group: a group of instances launched from a
// launch template, with the front door it may own (owned_lb.h). The
// constructor is in asg.h; these are the steps tests look at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_GROUP_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_GROUP_H_

#include <memory>
#include <string_view>

#include "api/gen/autoscaling.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/asg/owned_lb.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace asg {

// The create body: name, launch template, sizes and subnets always; every
// other input when known; the front door by lbSpecFromPlan.
gen::AutoScalingGroupCreateRequest buildGroupCreate(const AsgAutoScalingGroupModel& plan,
                                                    tf::diag::Diagnostics& diags);

// The update body from the plan and the prior state: every input when known
// (a known "" or {} clears; an attribute left to the platform is not sent),
// the launch template only when it changed. A known planned block sends its
// request; a block planned away (null) while the state holds one sends
// `create` false. Known target groups are sent without a block in either,
// and beside one when they differ from the state's.
gen::AutoScalingGroupUpdateRequest buildGroupUpdate(const AsgAutoScalingGroupModel& plan,
                                                    const AsgAutoScalingGroupModel& prior,
                                                    tf::diag::Diagnostics& diags);

// Copies the group into `model`; `description` keeps a held "" the platform
// leaves out, the target groups stay null while none are bound and none
// were known, tags are null while none are set and none were known.
void syncGroup(AsgAutoScalingGroupModel& model, const gen::AutoScalingGroup& group, tf::diag::Diagnostics& diags);

// Waits for a deleted group to drain: a read every 5 seconds on `clock`
// until the group reads 404, for up to 15 minutes. Cancellation of `ctx`,
// a failed read and the deadline end it with an error.
base::Status drainGroup(const base::Context& ctx, const common::clientAPI& client,
                        const velmoraclient::WaitClock& clock,
                        std::string_view project, std::string_view group_id);

// The resource configured already, waiting on `clock` (which must outlive
// it); for tests.
std::unique_ptr<tf::resource::Resource> NewGroupResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                const velmoraclient::WaitClock& clock);

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_GROUP_H_
