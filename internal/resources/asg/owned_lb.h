// The front door an auto scaling group may own (`load_balancer`): the request
// the group's create and update send, the copy of what the group reports,
// and the wait for the front door to settle.
#ifndef VELMORA_INTERNAL_RESOURCES_ASG_OWNED_LB_H_
#define VELMORA_INTERNAL_RESOURCES_ASG_OWNED_LB_H_

#include <optional>
#include <string_view>

#include "api/gen/autoscaling.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_asg_auto_scaling_group.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/client_api.h"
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

}  // namespace asg

#endif  // VELMORA_INTERNAL_RESOURCES_ASG_OWNED_LB_H_
