/*
 * Copies the platform's target group into the model and creates a group under an idempotency key.
 * In the copy, the generated part runs first, then the owner and the auto scaling group ids are
 * set by hand. The create derives body and key from the same plan and hands both, with the POST
 * and a read-back, to common::CreateUnderKey.
 */
#include <string>
#include <utility>
#include <vector>

#include "codegen/generated/resource_target_group_api.h"
#include "internal/resources/lb/lb.h"
#include "internal/resources/lb/values.h"

namespace lb {

namespace types = tf::types;

void syncTGState(TargetGroupModel& m, const gen::TargetGroup& tg) {
  // The generated copy reports only on maps and lists, of which it copies
  // none here.
  tf::diag::Diagnostics none;
  resource_target_group::Sync(m, tg, none);
  m.OwnedBy = ownedBy<resource_target_group::OwnedByValue>(tg.OwnedBy, resource_target_group::NewOwnedByValueMust);
  std::vector<types::AnyValue> groups;
  // Without ids in the answer the vector stays empty, so the model gets a known empty list and not
  // null.
  if (tg.AutoScalingGroupIds) {
    for (auto& v : stringValues(*tg.AutoScalingGroupIds)) groups.emplace_back(std::move(v));
  }
  m.AutoScalingGroupIds = types::ListValue::Must(types::StringType(), std::move(groups));
}

common::CreatedObject<gen::TargetGroup> createTargetGroup(const common::frameTools& t, const base::Context& ctx,
                                                          TargetGroupModel& m, tf::diag::Diagnostics& diags) {
  const gen::CreateTargetGroupRequest body = resource_target_group::CreateBody(m, diags);
  const std::string project = m.ProjectId.ValueString();
  return common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_target_group create",
       .key = resource_target_group::CreateKey(m),
       .noun = "target group",
       .status = 201,
       .gone = "target group {id} is gone right after its create",
       .settle_failed = ""},
      [&](const gen::RequestEditorFn& e) {
        // Project and body are fixed before the first send, so a repeated send differs only by its
        // request editor.
        return t.client.loadbalancing->CreateTargetGroupWithResponse(ctx, project, body, {e});
      },
      &gen::CreateTargetGroupResponse::JSON201,
      // The answer is what the state keeps; the read-back only tells a
      // replayed answer of an object since deleted.
      common::KeepingTheAnswer(common::ReadBackBy(t.client, &gen::TargetGroup::Id, [&](const std::string& id) {
        return t.client.loadbalancing->GetTargetGroupWithResponse(ctx, project, id);
      })));
}

}  // namespace lb
