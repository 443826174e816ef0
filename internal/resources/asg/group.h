// The hooks of velmora_asg_auto_scaling_group, a group of instances
// launched from a launch template with the front door it may own
// (`load_balancer`), whose resource is generated
// (codegen/asg_auto_scaling_group.yaml): the plan's rules, the copy, the
// create and the update, which wait for the front door, and the delete's
// drain, with the front door's request, copy and wait; these are also the
// steps tests look at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_GROUP_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_GROUP_H_

#include <optional>
#include <string_view>

#include "api/gen/autoscaling.api.gen.h"
#include "api/gen/autoscaling.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_asg_auto_scaling_group.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/velmoraclient/wait_clock.h"

namespace asg {

using resource_asg_auto_scaling_group::AsgAutoScalingGroupModel;
using resource_asg_auto_scaling_group::LoadBalancerValue;

// The request of a planned block; nullopt for a null or unknown block. A known
// `create` false makes a request of that alone (a teardown). Otherwise each
// known setting is sent: scheme, port, protocol, the health check's known
// members, the listener's known port and protocol with `certificateIds`
// (a known, non-empty list) or else a known `certificateId`. Conversion
// problems go to `diags`.
std::optional<gen::AutoScalingGroupLoadBalancerSpec> lbSpecFromPlan(const LoadBalancerValue& block,
                                                                    tf::diag::Diagnostics& diags);

// Writes model.LoadBalancer from what the group reports. Without an owned
// front door the block is null, except that a block whose `create` is
// known false is kept (its known values, the rest null): the configuration
// asks for none, and that is what there is. Otherwise every reported value
// is copied; `create` keeps the model's known value (else true); listener
// certificates configured as ARNs keep that form where the platform answers
// the ids they name.
void syncOwnedLB(AsgAutoScalingGroupModel& model, const std::optional<gen::AutoScalingGroupLoadBalancer>& reported,
                 tf::diag::Diagnostics& diags);

// Reads the group at once and then every 3 seconds on `clock`, for up to
// 10 minutes: until it owns no front door (`deleting`), or until its front
// door is "active" ("error" and no front door at all fail the wait). The
// last group read, or the error (the wait's texts name the "auto scaling
// group front door" and the group id). Cancellation of `ctx` ends it.
base::Result<gen::AutoScalingGroup> waitOwnedLB(const base::Context& ctx, const common::clientAPI& client,
                                                const velmoraclient::WaitClock& clock, std::string_view project,
                                                std::string_view group_id, bool deleting);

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

// The delete (the frame's Delete): accepted (202), it is the drain's, whose
// error is the delete's.
base::Result<gen::DeleteAutoScalingGroupResponse> deleteGroup(const common::frameTools& t, const base::Context& ctx,
                                                              const AsgAutoScalingGroupModel& m);

// A block left out of the configuration is planned away, not kept from the
// state (it is Optional+Computed), so that removing it tears the front door
// down and a group without one plans none. The zones are planned unknown
// when the subnets change.
void planGroup(const base::Context& ctx, const tf::resource::ModifyPlanRequest& req,
               tf::resource::ModifyPlanResponse& resp);

// The create (the frame read the plan, required the client and filled the
// project): under the project-and-name key, read back (a group reading
// "deleting" is gone), and for a front door waited on; the group goes into
// state whatever failed after its create, with the error, so that the next
// apply replaces it.
void createGroup(const common::frameTools& t, const base::Context& ctx, AsgAutoScalingGroupModel& model,
                 tf::tfsdk::State& state, tf::diag::Diagnostics& diags);

// The update (the frame read the plan and the prior state and required the
// client): the body of buildGroupUpdate, then the wait for a front door the
// body sends; a failed wait writes the group as the update answered it, its
// unknowns null, with the wait's error.
void updateGroup(const common::frameTools& t, const base::Context& ctx, AsgAutoScalingGroupModel plan,
                 const AsgAutoScalingGroupModel& prior, tf::tfsdk::State& state,
                 tf::diag::Diagnostics& diags);

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_GROUP_H_
