#include "internal/resources/network/route_table_association.h"

#include <algorithm>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/schema_parts.h"
#include "internal/validators/validators.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

std::string associationID(std::string_view parent, std::string_view value) {
  std::string id(parent);
  id += '/';
  id += value;
  return id;
}

bool listHolds(const std::optional<gen::List<std::string>>& list, std::string_view value) {
  return list && std::find(list->begin(), list->end(), value) != list->end();
}

namespace {

constexpr const char* kRouteTableAssociationDescription =
    "Associates a subnet with a custom route table (VLM-738). A subnet has exactly one association; destroying this "
    "resource returns the subnet to the VPC's main table.";

struct routeTableAssociationShape {
  using Model = routeTableAssociationModel;
  static constexpr const char* kTypeSuffix = "_network_route_table_association";
  static schema::Schema Schema(const base::Context&) {
    schema::Schema s = schema_parts::WithDescription(kRouteTableAssociationDescription);
    s.attributes.emplace("id", schema_parts::ComputedID("Synthetic `<route_table_id>/<subnet_id>` identifier."));
    s.attributes.emplace("project_id", schema_parts::ProjectID("Parent project ID."));
    s.attributes.emplace("route_table_id",
                         schema_parts::RequiredReplacing(validators::ID("rtb"),
                                                         "Custom route table to associate the subnet with."));
    s.attributes.emplace("subnet_id",
                         schema_parts::RequiredReplacing(validators::ID("subnet"),
                                                         "Subnet to associate (must be in the route table's VPC)."));
    return s;
  }

  static constexpr const char* kDelete = "Disassociate route table";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    gen::DisassociateRouteTableRequest body{.SubnetId = m.SubnetID.ValueString()};
    return t.client.network->DisassociateRouteTableWithResponse(ctx, m.ProjectID.ValueString(), m.RouteTableID.ValueString(),
                                                       body);
  }
  // A 409 means the subnet is bound elsewhere already (a replacement that
  // associated it first): nothing of this association is left.
  static bool Gone(int status) { return status == 200 || status == 404 || status == 409; }
};

class routeTableAssociationResource final : public common::resourceFrame<routeTableAssociationShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    routeTableAssociationModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectID, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::AssociateRouteTableRequest body{.SubnetId = model.SubnetID.ValueString()};
    auto answer = client->network->AssociateRouteTableWithResponse(ctx, model.ProjectID.ValueString(),
                                                                   model.RouteTableID.ValueString(), body);
    const auto* got = common::Record(*client, answer, "Associate route table", resp.diagnostics);
    if (!got) return;
    model.ID = types::StringValue::Known(associationID(model.RouteTableID.ValueString(), model.SubnetID.ValueString()));
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    routeTableAssociationModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer =
        client->network->GetRouteTableWithResponse(ctx, model.ProjectID.ValueString(),
                                                   model.RouteTableID.ValueString());
    const auto* got = common::ReadOrRemove(*client, answer, "Read route table association", resp);
    if (!got) return;
    if (!listHolds(got->SubnetIds, model.SubnetID.ValueString())) {
      resp.state.RemoveResource();
      return;
    }
    model.ID = types::StringValue::Known(associationID(model.RouteTableID.ValueString(), model.SubnetID.ValueString()));
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context&, const resource::UpdateRequest&, resource::UpdateResponse& resp) override {
    resp.diagnostics.AddError(
        "Internal",
        "velmora_network_route_table_association has no in-place updates; all changes force replacement");
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewRouteTableAssociationResource() {
  return std::make_unique<routeTableAssociationResource>();
}

std::unique_ptr<resource::Resource> NewRouteTableAssociationResourceForTest(
    std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<routeTableAssociationResource>(std::move(client));
}

}  // namespace network
