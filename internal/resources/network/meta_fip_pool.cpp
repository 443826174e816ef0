#include "internal/resources/network/meta_fip_pool.h"

#include <utility>

#include "api/gen/netadmin.api.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

constexpr const char* kDescription =
    "Operator FIP meta-pool (SPEC-011 D-NET-21) — a CIDR supply of public floating-IP space for a region that "
    "per-project carve-outs are cut from. Install/bootstrap-admin scope. `cidr`, `region`, and `carve_prefix` are "
    "immutable; only `state` is mutable. Destroying drains the pool (no hard delete).";

schema::Schema PoolSchema(const base::Context& ctx) {
  schema::Schema s = resource_admin_meta_fip_pool::AdminMetaFipPoolResourceSchema(ctx);
  s.markdown_description = kDescription;
  return s;
}

struct metaFipPoolShape {
  using Model = metaFipPoolModel;
  static constexpr const char* kTypeSuffix = "_admin_meta_fip_pool";
  static constexpr auto Schema = PoolSchema;

  static constexpr const char* kDelete = "Drain meta FIP pool";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    gen::UpdateMetaFipPoolRequest body;
    body.State = gen::UpdateMetaFipPoolRequestState(gen::UpdateMetaFipPoolRequestState::kDraining);
    return t.client.netadmin->UpdateMetaFipPoolWithResponse(ctx, m.Id.ValueString(), body);
  }

  static constexpr const char* kImportAttribute = "id";

  // PATCHes the pool's state.
  static auto SetState(const common::frameTools& t, const base::Context& ctx, const std::string& id,
                       const std::string& target) {
    gen::UpdateMetaFipPoolRequest body;
    body.State = gen::UpdateMetaFipPoolRequestState(target);
    return t.client.netadmin->UpdateMetaFipPoolWithResponse(ctx, id, body);
  }

  static constexpr const char* kUpdate = "Update meta FIP pool";
  static constexpr auto Sync = syncMetaFipPoolState;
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
    gen::CreateMetaFipPoolRequest body;
    body.Cidr = model.Cidr.ValueString();
    body.Region = common::OptionalString(model.Region);
    body.CarvePrefix = common::OptionalInt64(model.CarvePrefix);
    const common::CreatedObject<gen::MetaFipPool> created = createAsAnswered(
        tools(), "meta FIP pool", [&](const gen::RequestEditorFn& editor) {
          return client->netadmin->CreateMetaFipPoolWithResponse(ctx, body, {editor});
        },
        &gen::CreateMetaFipPoolResponse::JSON201);
    const types::StringValue planned_state = model.State;
    if (!common::WriteCreated(ctx, resp, "Create meta FIP pool", model, created, syncMetaFipPoolState)) return;
    // A new pool starts in the platform's state; a configured other state is
    // set by the call that changes it, so that the result is what was planned.
    if (!types::Known(planned_state) || planned_state.ValueString() == model.State.ValueString()) return;
    auto answer = Shape::SetState(tools(), ctx, model.Id.ValueString(), metaFipPoolTargetState(planned_state));
    // The pool exists either way: it stays tracked (Terraform taints it).
    const auto* set = common::Record(*client, answer, "Create meta FIP pool", resp.diagnostics);
    if (set == nullptr) return;
    syncMetaFipPoolState(model, *set);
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
      syncMetaFipPoolState(model, pool);
      resp.diagnostics.Append(resp.state.Set(model));
      return;
    }
    resp.state.RemoveResource();
  }
};

}  // namespace

void syncMetaFipPoolState(metaFipPoolModel& m, const gen::MetaFipPool& pool) {
  m.Id = types::StringValue::Known(pool.Id);
  m.Cidr = types::StringValue::Known(pool.Cidr);
  m.Region = types::StringValue::Known(pool.Region);
  m.CarvePrefix = types::Int64Value::Known(pool.CarvePrefix);
  m.State = types::StringValue::Known(std::string(pool.State.Value()));
}

std::string metaFipPoolTargetState(const types::StringValue& planned) {
  return types::Known(planned) && planned.ValueString() == "draining" ? "draining" : "active";
}

std::unique_ptr<resource::Resource> NewMetaFipPoolResource() { return std::make_unique<metaFipPoolResource>(); }

std::unique_ptr<resource::Resource> NewMetaFipPoolResourceForTest(std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<metaFipPoolResource>(std::move(client));
}

}  // namespace network
