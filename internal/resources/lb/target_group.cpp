#include "internal/resources/lb/target_group.h"

#include <string>
#include <utility>
#include <vector>

#include "api/gen/loadbalancing.api.gen.h"
#include "codegen/generated/resource_target_group_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/lb/lb.h"
#include "internal/resources/lb/values.h"
#include "internal/velmoraclient/idempotency.h"

namespace lb {

namespace resource = tf::resource;
namespace types = tf::types;

void syncTGState(TargetGroupModel& m, const gen::TargetGroup& tg) {
  // The generated copy reports only on maps and lists, of which it copies
  // none here.
  tf::diag::Diagnostics none;
  resource_target_group::Sync(m, tg, none);
  m.OwnedBy = ownedBy<resource_target_group::OwnedByValue>(tg.OwnedBy, resource_target_group::NewOwnedByValueMust);
  std::vector<types::AnyValue> groups;
  if (tg.AutoScalingGroupIds) {
    for (auto& v : stringValues(*tg.AutoScalingGroupIds)) groups.emplace_back(std::move(v));
  }
  m.AutoScalingGroupIds = types::ListValue::Must(types::StringType(), std::move(groups));
}

common::IdempotencyInputs targetGroupCreateIdempotency(const TargetGroupModel& m) {
  using velmoraclient::StringOrEmpty;
  const std::string name = StringOrEmpty(m.Name);
  return {
      .scope = "velmora_target_group/" + StringOrEmpty(m.ProjectId) + "/" + name,
      .fingerprint = velmoraclient::Fingerprint(
          {name, StringOrEmpty(m.VpcId), velmoraclient::Int64OrZero(m.Port), StringOrEmpty(m.TargetType)},
          {velmoraclient::Extra("protocol", m.Protocol)}),
  };
}

namespace {

// The description's read, update and import; the shape adds the owner's and
// the groups' copy, the create under a deterministic key and the delete with
// its parameters.
struct targetGroupShape : resource_target_group::Frame {
  static constexpr auto Sync = syncTGState;
  static constexpr const char* kDelete = "Delete target group";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.loadbalancing->DeleteTargetGroupWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString(),
                                                                 nullptr);
  }
  static constexpr const char* kCreate = "Create target group";
  static constexpr auto kProject = &Model::ProjectId;
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& diags) {
    const gen::CreateTargetGroupRequest body = resource_target_group::CreateBody(m, diags);
    const std::string project = m.ProjectId.ValueString();
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_target_group create",
         .key = targetGroupCreateIdempotency(m),
         .noun = "target group",
         .status = 201,
         .gone = "target group {id} is gone right after its create",
         .settle_failed = ""},
        [&](const gen::RequestEditorFn& e) {
          return t.client.loadbalancing->CreateTargetGroupWithResponse(ctx, project, body, {e});
        },
        &gen::CreateTargetGroupResponse::JSON201,
        // The answer is what the state keeps; the read-back only tells a
        // replayed answer of an object since deleted.
        common::KeepingTheAnswer(common::ReadBackBy(t.client, &gen::TargetGroup::Id, [&](const std::string& id) {
          return t.client.loadbalancing->GetTargetGroupWithResponse(ctx, project, id);
        })));
  }
};

using targetGroupResource = common::resourceFrame<targetGroupShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewTargetGroupResource() { return std::make_unique<targetGroupResource>(); }

std::unique_ptr<resource::Resource> NewTargetGroupResourceForTest(std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<targetGroupResource>(std::move(client));
}

}  // namespace lb
