#include "internal/resources/network/route_table.h"

#include <array>
#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/schema_parts.h"
#include "internal/resources/network/wait.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;
using schema_parts::Described;

namespace {

constexpr const char* kRouteTableDescription =
    "A custom VPC route table (SPEC-011 D-NET-14). Every VPC has a main table auto-created with it; subnets use the "
    "main table until associated with a custom one. Manage the table's static routes with "
    "`velmora_network_route_table_routes` and subnet association with `velmora_network_route_table_association`.";

schema::Schema RouteTableSchema() {
  schema::Schema s = schema_parts::WithDescription(kRouteTableDescription);
  s.attributes.emplace("id", schema_parts::ComputedID("Route table ID (`rtb-*`)."));
  s.attributes.emplace("project_id", schema_parts::ProjectID("Parent project ID."));
  s.attributes.emplace("vpc_id", schema_parts::RequiredReplacing(validators::ID("vpc"), "Parent VPC ID."));
  schema::Options name{.optional = true, .computed = true};
  name.plan_modifiers = {tf::planmodifier::UseStateForUnknown()};
  name.validators = {validators::ResourceName()};
  s.attributes.emplace("name", schema::StringAttribute(Described(
                                   name, "Route table name (defaults to the generated ID). Updated in place.")));
  s.attributes.emplace("main", schema::BoolAttribute(Described(
                                   {.computed = true},
                                   "True for the VPC's main route table. TF-created tables are never main.")));
  return s;
}

}  // namespace

void routeTableAPIToModel(const gen::RouteTable& table, routeTableModel& model) {
  model.ID = types::StringValue::Known(table.Id);
  model.ProjectID = types::StringValue::Known(table.ProjectId);
  model.VPCID = types::StringValue::Known(table.VpcId);
  model.Name = types::StringValue::Known(table.Name);
  model.Main = types::BoolValue::Known(table.Main);
}

namespace {

struct routeTableShape {
  using Model = routeTableModel;
  static constexpr const char* kTypeSuffix = "_network_route_table";
  static tf::schema::Schema Schema(const base::Context&) { return RouteTableSchema(); }

  static constexpr const char* kRead = "Read route table";
  static void Sync(Model& m, const gen::RouteTable& r) { routeTableAPIToModel(r, m); }
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.network->GetRouteTableWithResponse(ctx, m.ProjectID.ValueString(), m.ID.ValueString());
  }

  static constexpr const char* kDelete = "Delete route table";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return deletedAndGone(ctx, t, "route table", m.ID.ValueString(), kAccepted202,
                          t.client.network->DeleteRouteTableWithResponse(ctx, m.ProjectID.ValueString(), m.ID.ValueString()),
                          [&](const base::Context& c) { return Get(t, c, m); });
  }

  static constexpr std::array kImportParts = {"id"};
};

class routeTableResource final : public common::resourceFrame<routeTableShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    routeTableModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectID, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::CreateRouteTableRequest body;
    body.VpcId = model.VPCID.ValueString();
    if (types::Known(model.Name)) body.Name = model.Name.ValueString();
    auto answer = client->network->CreateRouteTableWithResponse(ctx, model.ProjectID.ValueString(), body);
    const auto* got = common::Record(*client, answer, &gen::CreateRouteTableResponse::JSON202, "Create route table",
                                     resp.diagnostics);
    if (!got) return;
    routeTableAPIToModel(*got, model);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context& ctx, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    routeTableModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    gen::UpdateRouteTableRequest body;
    if (types::Known(model.Name)) body.Name = model.Name.ValueString();
    auto answer = client->network->UpdateRouteTableWithResponse(ctx, model.ProjectID.ValueString(),
                                                                model.ID.ValueString(),
                                                                body);
    const auto* got = common::Record(*client, answer, "Update route table", resp.diagnostics);
    if (!got) return;
    routeTableAPIToModel(*got, model);
    resp.diagnostics.Append(resp.state.Set(model));
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewRouteTableResource() { return std::make_unique<routeTableResource>(); }

std::unique_ptr<resource::Resource> NewRouteTableResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                 const velmoraclient::WaitClock& clock) {
  return std::make_unique<routeTableResource>(std::move(client), clock);
}

}  // namespace network
