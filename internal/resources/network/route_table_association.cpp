/*
 * Presents a subnet's membership in a route table as a resource of its own. The create and delete
 * post the subnet to actions of the table, and the read fetches the table and searches its subnet
 * list, so there is no association object to look up. The shape supplies these calls and the
 * common frame runs them. As the platform gives the binding no id, both the create and the read
 * derive it from the table and subnet ids in the model, which therefore have to be set beforehand.
 */
#include "internal/resources/network/route_table_association.h"

#include <algorithm>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/network.h"

namespace network {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;

// "rtb-1" and "subnet-a" give "rtb-1/subnet-a". The parts are joined as they are, with no
// escaping.
std::string associationID(std::string_view parent, std::string_view value) {
  std::string id(parent);
  id += '/';
  id += value;
  return id;
}

// The presence test comes first because the list may not be dereferenced when absent. A table
// answered without the field thus counts as holding no subnet.
bool listHolds(const std::optional<gen::List<std::string>>& list, std::string_view value) {
  return list && std::find(list->begin(), list->end(), value) != list->end();
}

namespace {

constexpr const char* kRouteTableAssociationDescription =
    "Associates a subnet with a custom route table (VLM-738). A subnet has exactly one association; destroying this "
    "resource returns the subnet to the VPC's main table.";

// The frame picks up these static members by name, so renaming one changes what it finds.
struct routeTableAssociationShape {
  using Model = routeTableAssociationModel;
  static constexpr const char* kTypeSuffix = "_network_route_table_association";
  // Takes the generated schema and replaces only its two description texts, so attributes are
  // changed in the description it is generated from, not here.
  static schema::Schema Schema(const base::Context& ctx) {
    schema::Schema s = resource_network_route_table_association::NetworkRouteTableAssociationResourceSchema(ctx);
    s.description = kRouteTableAssociationDescription;
    s.markdown_description = kRouteTableAssociationDescription;
    return s;
  }

  static constexpr const char* kDelete = "Disassociate route table";
  // The table is addressed by the path and the subnet by the body. The statuses that count as done
  // are decided separately in Gone.
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    gen::DisassociateRouteTableRequest body{.SubnetId = m.SubnetId.ValueString()};
    return t.client.network->DisassociateRouteTableWithResponse(ctx, m.ProjectId.ValueString(), m.RouteTableId.ValueString(),
                                                       body);
  }
  // A 409 means the subnet is bound elsewhere already (a replacement that
  // associated it first): nothing of this association is left.
  static bool Gone(int status) { return status == 200 || status == 404 || status == 409; }

  static constexpr const char* kCreate = "Associate route table";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::RouteTable> Create(const common::frameTools& t, const base::Context& ctx, Model& m,
                                                       tf::diag::Diagnostics&) {
    gen::AssociateRouteTableRequest body{.SubnetId = m.SubnetId.ValueString()};
    // The callback has to pass `editor` on with the request, since that is how the create helper
    // gets its own changes into the call. The last argument tells the helper which field of the
    // response holds the created object.
    return createAsAnswered(
        t, "route table association", [&](const gen::RequestEditorFn& editor) {
          return t.client.network->AssociateRouteTableWithResponse(ctx, m.ProjectId.ValueString(),
                                                                   m.RouteTableId.ValueString(), body, {editor});
        },
        &gen::AssociateRouteTableResponse::JSON200);
  }
  // The answered table is ignored: the id comes from the model alone, which lets Found reuse this
  // for any table it has fetched.
  static void SyncCreated(Model& m, const gen::RouteTable&) {
    m.Id = types::StringValue::Known(associationID(m.RouteTableId.ValueString(), m.SubnetId.ValueString()));
  }

  static constexpr const char* kRead = "Read route table association";
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.network->GetRouteTableWithResponse(ctx, m.ProjectId.ValueString(), m.RouteTableId.ValueString());
  }
  // False means the association is gone even though the table itself still exists. The membership
  // check runs before the id is written, so a model that is not found is left unchanged.
  static bool Found(Model& m, const gen::RouteTable& table) {
    if (!listHolds(table.SubnetIds, m.SubnetId.ValueString())) return false;
    SyncCreated(m, table);
    return true;
  }

  // The shape has no update call; moving a subnet to another table takes a new association.
  static constexpr bool kImmutable = true;
  static constexpr const char* kImmutableText = common::kNoInPlaceUpdates;
};

using routeTableAssociationResource = common::resourceFrame<routeTableAssociationShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewRouteTableAssociationResource() {
  return std::make_unique<routeTableAssociationResource>();
}

std::unique_ptr<resource::Resource> NewRouteTableAssociationResourceForTest(
    std::shared_ptr<const common::clientAPI> client) {
  return std::make_unique<routeTableAssociationResource>(std::move(client));
}

}  // namespace network
