#include "internal/resources/lb/load_balancer.h"

#include <string>
#include <utility>

#include "api/gen/loadbalancing.api.gen.h"
#include "codegen/generated/resource_load_balancer_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/list_text.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/lb/lb.h"
#include "internal/resources/lb/values.h"
#include "internal/velmoraclient/idempotency.h"

namespace lb {

namespace resource = tf::resource;

tf::diag::Diagnostics syncLBState(const base::Context& ctx, LoadBalancerModel& m, const gen::LoadBalancer& lb) {
  tf::diag::Diagnostics diags;
  resource_load_balancer::Sync(m, lb, diags);
  m.OwnedBy = ownedBy<resource_load_balancer::OwnedByValue>(lb.OwnedBy, resource_load_balancer::NewOwnedByValueMust);
  keepOrderedList(ctx, m.SubnetIds, lb.SubnetIds ? &*lb.SubnetIds : nullptr, diags);
  keepOrderedList(ctx, m.SecurityGroupIds, lb.SecurityGroupIds ? &*lb.SecurityGroupIds : nullptr, diags);
  return diags;
}

common::IdempotencyInputs loadBalancerCreateIdempotency(const LoadBalancerModel& m) {
  using velmoraclient::Extra;
  using velmoraclient::StringOrEmpty;
  const std::string name = StringOrEmpty(m.Name);
  return {
      .scope = "velmora_load_balancer/" + StringOrEmpty(m.ProjectId) + "/" + name,
      .fingerprint = velmoraclient::Fingerprint(
          {name, StringOrEmpty(m.VpcId), StringOrEmpty(m.Scheme)},
          {Extra("description", m.Description), Extra("display_name", m.DisplayName), Extra("region", m.Region),
           Extra("type", m.Type), Extra("subnet_ids", m.SubnetIds, common::ListText(m.SubnetIds))}),
  };
}

namespace {

// The description's read and import; the shape adds the lists' copy, the
// create under a deterministic key, the update that checks its body before
// sending and the delete with its parameters.
struct loadBalancerShape : resource_load_balancer::Frame {
  static void Sync(const base::Context& ctx, Model& m, const gen::LoadBalancer& got, tf::diag::Diagnostics& diags) {
    diags.Append(syncLBState(ctx, m, got));
  }
  static constexpr const char* kDelete = "Delete load balancer";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.loadbalancing->DeleteLoadBalancerWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString(),
                                                                  nullptr);
  }
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static constexpr const char* kCreate = "Create load balancer";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::LoadBalancer> Create(const common::frameTools& t, const base::Context& ctx,
                                                         Model& m, tf::diag::Diagnostics& diags) {
    const gen::CreateLoadBalancerRequest body = resource_load_balancer::CreateBody(m, diags);
    if (diags.HasError()) return {};
    const std::string project = m.ProjectId.ValueString();
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_load_balancer create",
         .key = loadBalancerCreateIdempotency(m),
         .noun = "load balancer",
         .status = 202,
         .gone = "load balancer {id} is gone right after its create",
         .settle_failed = ""},
        [&](const gen::RequestEditorFn& e) {
          return t.client.loadbalancing->CreateLoadBalancerWithResponse(ctx, project, body, {e});
        },
        &gen::CreateLoadBalancerResponse::JSON202,
        // The answer is what the state keeps; the read-back only tells a
        // replayed answer of an object since deleted.
        common::KeepingTheAnswer(common::ReadBackBy(t.client, &gen::LoadBalancer::Id, [&](const std::string& id) {
          return t.client.loadbalancing->GetLoadBalancerWithResponse(ctx, project, id);
        })));
  }

  // Reached only for security_group_ids, the one input that does not
  // replace the load balancer: the PATCH sends the planned list (an empty
  // one removes every group) and its answer becomes the state. The PATCH
  // carries the client's random key: the same change sent twice is
  // harmless.
  static constexpr const char* kUpdate = "Update load balancer";
  static base::Result<gen::UpdateLoadBalancerResponse> Update(const common::frameTools& t, const base::Context& ctx,
                                                              const Model& plan, const Model&,
                                                              tf::diag::Diagnostics& diags) {
    gen::UpdateLoadBalancerRequest body;
    auto [groups, ok] = stringList(ctx, plan.SecurityGroupIds, diags);
    // The diagnostics say why; nothing is sent.
    if (diags.HasError()) return base::Fail("the security groups do not convert");
    if (ok) body.SecurityGroupIds = gen::List<std::string>(std::move(groups));
    return t.client.loadbalancing->UpdateLoadBalancerWithResponse(ctx, plan.ProjectId.ValueString(),
                                                                  plan.Id.ValueString(), body);
  }
};

using loadBalancerResource = common::resourceFrame<loadBalancerShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewLoadBalancerResource() { return std::make_unique<loadBalancerResource>(); }

std::unique_ptr<resource::Resource> NewLoadBalancerResourceForTest(std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<loadBalancerResource>(std::move(client));
}

}  // namespace lb
