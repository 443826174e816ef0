#include "internal/resources/network/route_table.h"

#include <array>
#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/wait.h"

namespace network {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

namespace {

constexpr const char* kRouteTableDescription =
    "A custom VPC route table (SPEC-011 D-NET-14). Every VPC has a main table auto-created with it; subnets use the "
    "main table until associated with a custom one. Manage the table's static routes with "
    "`velmora_network_route_table_routes` and subnet association with `velmora_network_route_table_association`.";

schema::Schema RouteTableSchema(const base::Context& ctx) {
  schema::Schema s = resource_network_route_table::NetworkRouteTableResourceSchema(ctx);
  s.description = kRouteTableDescription;
  s.markdown_description = kRouteTableDescription;
  return s;
}

}  // namespace

void routeTableAPIToModel(const gen::RouteTable& table, routeTableModel& model) {
  model.Id = types::StringValue::Known(table.Id);
  model.ProjectId = types::StringValue::Known(table.ProjectId);
  model.VpcId = types::StringValue::Known(table.VpcId);
  model.Name = types::StringValue::Known(table.Name);
  model.Main = types::BoolValue::Known(table.Main);
}

namespace {

struct routeTableShape {
  using Model = routeTableModel;
  static constexpr const char* kTypeSuffix = "_network_route_table";
  static constexpr auto Schema = RouteTableSchema;

  static constexpr const char* kRead = "Read route table";
  static void Sync(Model& m, const gen::RouteTable& r) { routeTableAPIToModel(r, m); }
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.network->GetRouteTableWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }

  static constexpr const char* kDelete = "Delete route table";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return deletedAndGone(ctx, t, "route table", m.Id.ValueString(), kAccepted202,
                          t.client.network->DeleteRouteTableWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString()),
                          [&](const base::Context& c) { return Get(t, c, m); });
  }

  static constexpr std::array kImportParts = {"id"};

  static constexpr const char* kCreate = "Create route table";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::RouteTable> Create(const common::frameTools& t, const base::Context& ctx, Model& m,
                                                       tf::diag::Diagnostics&) {
    gen::CreateRouteTableRequest body;
    body.VpcId = m.VpcId.ValueString();
    if (types::Known(m.Name)) body.Name = m.Name.ValueString();
    // Stored as the first answer shows it: the table needs no wait.
    return createAsAnswered(
        t, "route table", [&](const gen::RequestEditorFn& editor) {
          return t.client.network->CreateRouteTableWithResponse(ctx, m.ProjectId.ValueString(), body, {editor});
        },
        &gen::CreateRouteTableResponse::JSON202);
  }

  static constexpr const char* kUpdate = "Update route table";
  static auto Update(const common::frameTools& t, const base::Context& ctx, const Model& plan, const Model&,
                     tf::diag::Diagnostics&) {
    gen::UpdateRouteTableRequest body;
    if (types::Known(plan.Name)) body.Name = plan.Name.ValueString();
    return t.client.network->UpdateRouteTableWithResponse(ctx, plan.ProjectId.ValueString(), plan.Id.ValueString(),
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
