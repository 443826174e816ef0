#include "internal/resources/network/route_table.h"

#include <array>
#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_network_route_table_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/wait.h"

namespace network {

namespace resource = tf::resource;

namespace {

struct routeTableShape {
  using Model = routeTableModel;
  static constexpr const char* kTypeSuffix = "_network_route_table";
  static constexpr auto Schema = resource_network_route_table::NetworkRouteTableResourceSchema;

  static constexpr const char* kRead = "Read route table";
  static constexpr auto Sync = resource_network_route_table::Sync;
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
                                                       tf::diag::Diagnostics& diags) {
    const gen::CreateRouteTableRequest body = resource_network_route_table::CreateBody(m, diags);
    // Stored as the first answer shows it: the table needs no wait.
    return createAsAnswered(
        t, "route table", [&](const gen::RequestEditorFn& editor) {
          return t.client.network->CreateRouteTableWithResponse(ctx, m.ProjectId.ValueString(), body, {editor});
        },
        &gen::CreateRouteTableResponse::JSON202);
  }

  static constexpr const char* kUpdate = "Update route table";
  static auto Update(const common::frameTools& t, const base::Context& ctx, const Model& plan, const Model&,
                     tf::diag::Diagnostics& diags) {
    const gen::UpdateRouteTableRequest body = resource_network_route_table::UpdateBody(plan, diags);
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
