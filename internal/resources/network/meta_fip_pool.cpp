#include "internal/resources/network/meta_fip_pool.h"

#include <utility>

#include "api/gen/netadmin.api.gen.h"
#include "codegen/generated/resource_admin_meta_fip_pool_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

// The drain in place of a delete, the state set by a call of its own and the
// read from the list are the shape's and the resource's.
struct metaFipPoolShape : resource_admin_meta_fip_pool::Frame {

  static constexpr const char* kDelete = "Drain meta FIP pool";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    gen::UpdateMetaFipPoolRequest body;
    body.State = gen::UpdateMetaFipPoolRequestState(gen::UpdateMetaFipPoolRequestState::kDraining);
    return t.client.netadmin->UpdateMetaFipPoolWithResponse(ctx, m.Id.ValueString(), body);
  }

  // PATCHes the pool's state.
  static auto SetState(const common::frameTools& t, const base::Context& ctx, const std::string& id,
                       const std::string& target) {
    gen::UpdateMetaFipPoolRequest body;
    body.State = gen::UpdateMetaFipPoolRequestState(target);
    return t.client.netadmin->UpdateMetaFipPoolWithResponse(ctx, id, body);
  }

  static constexpr const char* kUpdate = "Update meta FIP pool";
  static auto Update(const common::frameTools& t, const base::Context& ctx, const Model& plan, const Model&,
                     tf::diag::Diagnostics&) {
    return SetState(t, ctx, plan.Id.ValueString(), metaFipPoolTargetState(plan.State));
  }
};

class metaFipPoolResource final : public common::resourceFrame<metaFipPoolShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    metaFipPoolModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const gen::CreateMetaFipPoolRequest body = resource_admin_meta_fip_pool::CreateBody(model, resp.diagnostics);
    const common::CreatedObject<gen::MetaFipPool> created = createAsAnswered(
        tools(), "meta FIP pool", [&](const gen::RequestEditorFn& editor) {
          return client->netadmin->CreateMetaFipPoolWithResponse(ctx, body, {editor});
        },
        &gen::CreateMetaFipPoolResponse::JSON201);
    const types::StringValue planned_state = model.State;
    if (!common::WriteCreated(ctx, resp, "Create meta FIP pool", model, created, Shape::Sync)) return;
    // A new pool starts in the platform's state; a configured other state is
    // set by the call that changes it, so that the result is what was planned.
    if (!types::Known(planned_state) || planned_state.ValueString() == model.State.ValueString()) return;
    auto answer = Shape::SetState(tools(), ctx, model.Id.ValueString(), metaFipPoolTargetState(planned_state));
    // The pool exists either way: it stays tracked (Terraform taints it).
    const auto* set = common::Record(*client, answer, "Create meta FIP pool", resp.diagnostics);
    if (set == nullptr) return;
    Shape::Sync(model, *set, resp.diagnostics);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    metaFipPoolModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    gen::ListMetaFipPoolsParams params;
    if (!model.Region.IsNull() && !model.Region.ValueString().empty()) params.Region = model.Region.ValueString();
    auto answer = client->netadmin->ListMetaFipPoolsWithResponse(ctx, &params);
    const auto* got = common::Record(*client, answer, "Read meta FIP pool", resp.diagnostics);
    if (!got) return;
    for (const gen::MetaFipPool& pool : got->Items) {
      if (pool.Id != model.Id.ValueString()) continue;
      Shape::Sync(model, pool, resp.diagnostics);
      resp.diagnostics.Append(resp.state.Set(model));
      return;
    }
    resp.state.RemoveResource();
  }
};

}  // namespace

std::string metaFipPoolTargetState(const types::StringValue& planned) {
  return types::Known(planned) && planned.ValueString() == "draining" ? "draining" : "active";
}

std::unique_ptr<resource::Resource> NewMetaFipPoolResource() { return std::make_unique<metaFipPoolResource>(); }

std::unique_ptr<resource::Resource> NewMetaFipPoolResourceForTest(std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<metaFipPoolResource>(std::move(client));
}

}  // namespace network
