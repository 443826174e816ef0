#include "internal/resources/network/route_table.h"

#include <array>
#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/schema_parts.h"
#include "internal/resources/network/wait.h"
#include "internal/validators/validators.h"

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

  static constexpr const char* kCreate = "Create route table";
  static constexpr auto kProject = &Model::ProjectID;
  static common::CreatedObject<gen::RouteTable> Create(const common::frameTools& t, const base::Context& ctx, Model& m,
                                                       tf::diag::Diagnostics&) {
    gen::CreateRouteTableRequest body;
    body.VpcId = m.VPCID.ValueString();
    if (types::Known(m.Name)) body.Name = m.Name.ValueString();
    // Stored as the first answer shows it: the table needs no wait.
    return createAsAnswered(
        t, "route table", [&](const gen::RequestEditorFn& editor) {
          return t.client.network->CreateRouteTableWithResponse(ctx, m.ProjectID.ValueString(), body, {editor});
        },
        &gen::CreateRouteTableResponse::JSON202);
  }

  static constexpr const char* kUpdate = "Update route table";
  static auto Update(const common::frameTools& t, const base::Context& ctx, const Model& plan, const Model&,
                     tf::diag::Diagnostics&) {
    gen::UpdateRouteTableRequest body;
    if (types::Known(plan.Name)) body.Name = plan.Name.ValueString();
    return t.client.network->UpdateRouteTableWithResponse(ctx, plan.ProjectID.ValueString(), plan.ID.ValueString(),
                                                          body);
  }
};

using routeTableResource = common::resourceFrame<routeTableShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewRouteTableResource() { return std::make_unique<routeTableResource>(); }

std::unique_ptr<resource::Resource> NewRouteTableResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                 const velmoraclient::WaitClock& clock) {
  return std::make_unique<routeTableResource>(std::move(client), clock);
}

}  // namespace network
