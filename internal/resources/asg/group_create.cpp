// The group's create: under the project-and-name key, read back, and for a
// front door waited on.
#include <optional>
#include <string>
#include <utility>

#include "api/gen/autoscaling.api.gen.h"
#include "codegen/generated/resource_asg_auto_scaling_group_api.h"
#include "internal/resources/asg/group.h"
#include "internal/resources/common/create.h"
#include "internal/velmoraclient/replay.h"

namespace asg {

void createGroup(const common::frameTools& t, const base::Context& ctx, AsgAutoScalingGroupModel& model,
                 tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  gen::AutoScalingGroupCreateRequest body = buildGroupCreate(model, diags);
  if (body.LoadBalancer && body.LoadBalancer->Create && !*body.LoadBalancer->Create) {
    diags.AddAttributeError(tf::tftypes::AttributePath().WithAttributeName("load_balancer"),
                                       "Invalid block",
                                       "create = false only makes sense on an existing group; remove the block "
                                       "instead");
  }
  if (diags.HasError()) return;
  const std::string project = model.ProjectId.ValueString();
  // The create's answer, which the state keeps when the front door's wait
  // fails, and whether the read-back found the group deleting (a gone
  // state) rather than not found.
  std::optional<gen::AutoScalingGroup> made;
  bool deleting = false;
  common::CreatedObject<gen::AutoScalingGroup> got = common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_asg_auto_scaling_group create",
       .key = resource_asg_auto_scaling_group::CreateKey(model),
       .noun = "auto scaling group",
       .status = 201,
       .gone = "auto scaling group {id} is gone: it reads 404 (not found) after its create",
       .settle_failed = ""},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.autoscaling->CreateAutoScalingGroupWithResponse(ctx, project, body, {editor});
      },
      &gen::CreateAutoScalingGroupResponse::JSON201,
      [&](const gen::AutoScalingGroup& answer) {
        made = answer;
        deleting = false;
        auto read = t.client.autoscaling->GetAutoScalingGroupWithResponse(ctx, project, answer.Id);
        return common::LiveRecord(t.client, std::move(read), [&](const gen::AutoScalingGroup& now) {
          deleting = common::InGoneState(now);
          return !deleting;
        });
      });
  if (got.gone && deleting) {
    got.error = "auto scaling group " + made->Id + " is gone: it reads deleting after its create";
  }
  if (got.object && got.error.empty() && body.LoadBalancer) {
    auto waited = waitOwnedLB(ctx, t.client, t.clock, made->ProjectId, made->Id, false);
    if (!waited) {
      // The group exists: it goes into state as its create answered it,
      // with the wait's error, so that the next apply replaces it.
      got.object = made;
      got.error = waited.error().Text();
      common::WriteCreated(ctx, state, diags, "Create auto scaling group front door", model, got, syncGroup);
      return;
    }
    got.object = std::move(*waited);
  }
  // The group exists: whatever failed after its create, it goes into
  // state with the error, so that the next apply replaces it.
  common::WriteCreated(ctx, state, diags, "Create auto scaling group", model, got, syncGroup);
}

}  // namespace asg
