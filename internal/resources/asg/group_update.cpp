// The group's update, with the front door's wait, and the drain after its
// delete.
#include <chrono>
#include <string>
#include <utility>

#include "api/gen/autoscaling.api.gen.h"
#include "internal/resources/asg/group.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/waited_delete.h"

namespace asg {

namespace types = tf::types;
using types::Known;

namespace {

// Sends an update and stores its result, and follows an accepted delete until the group is gone.
// An update whose body carries a front door block first goes through waitOwnedLB, and the group
// that wait read last replaces the update's answer in state. deleteGroup passes drainGroup on as
// the step after acceptance. Both waits use the clock from the frame's tools.
constexpr auto kDrainInterval = std::chrono::seconds(5);
constexpr auto kDrainTimeout = std::chrono::minutes(15);

}  // namespace

base::Status drainGroup(const base::Context& ctx, const common::clientAPI& client,
                        const velmoraclient::WaitClock& clock,
                        std::string_view project, std::string_view group_id) {
  const auto deadline = clock.Now() + kDrainTimeout;
  while (true) {
    // Checked before each sleep, so a read that lands exactly on the deadline still counts.
    if (clock.Now() >= deadline) {
      return std::unexpected(base::Error("the group is still draining after 15m0s; it will finish on its own — run "
                                         "destroy again to confirm"));
    }
    if (auto slept = clock.SleepFor(ctx, kDrainInterval); !slept) return slept;
    auto got = client.autoscaling->GetAutoScalingGroupWithResponse(ctx, project, group_id);
    if (!got) return std::unexpected(got.error());
    // Any other answered status, an error status included, leads to another sleep and read.
    if (got->StatusCode() == 404) return {};
  }
}

base::Result<gen::DeleteAutoScalingGroupResponse> deleteGroup(const common::frameTools& t, const base::Context& ctx,
                                                              const AsgAutoScalingGroupModel& m) {
  const std::string project = m.ProjectId.ValueString(), id = m.Id.ValueString();
  return common::WaitedDelete(t.client.autoscaling->DeleteAutoScalingGroupWithResponse(ctx, project, id),
                              common::Accepted, [&] { return drainGroup(ctx, t.client, t.clock, project, id); });
}

void updateGroup(const common::frameTools& t, const base::Context& ctx, AsgAutoScalingGroupModel plan,
                 const AsgAutoScalingGroupModel& prior, tf::tfsdk::State& state,
                 tf::diag::Diagnostics& diags) {
  plan.ProjectId = prior.ProjectId;
  plan.Id = prior.Id;
  gen::AutoScalingGroupUpdateRequest body = buildGroupUpdate(plan, prior, diags);
  if (diags.HasError()) return;
  const std::string project = prior.ProjectId.ValueString();
  auto answer = t.client.autoscaling->UpdateAutoScalingGroupWithResponse(ctx, project, prior.Id.ValueString(), body);
  const auto* got = common::Record(t.client, answer, "Update auto scaling group", diags);
  if (!got) return;
  gen::AutoScalingGroup group = *got;
  if (body.LoadBalancer) {
    // An unset `create` is no teardown: the wait is then for an active front door.
    const bool teardown = body.LoadBalancer->Create && !*body.LoadBalancer->Create;
    auto settled = waitOwnedLB(ctx, t.client, t.clock, group.ProjectId, group.Id, teardown);
    if (!settled) {
      syncGroup(plan, group, diags);
      // Terraform does not accept unknown values in state after an apply, and the update's answer
      // may not have filled them.
      common::NullUnknowns(plan);
      // Written before the error is added, because the update itself has already taken effect.
      diags.Append(state.Set(plan));
      diags.AddError("Update auto scaling group front door", settled.error().Text());
      return;
    }
    group = std::move(*settled);
  }
  syncGroup(plan, group, diags);
  if (diags.HasError()) return;
  diags.Append(state.Set(plan));
}

}  // namespace asg
