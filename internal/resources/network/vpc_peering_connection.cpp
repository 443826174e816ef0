#include "internal/resources/network/vpc_peering_connection.h"

#include <array>
#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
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

constexpr const char* kVpcPeeringConnectionDescription =
    "A VPC peering connection (SPEC-011 D-NET-11a). Traffic only flows once route-table entries with "
    "`target_type = \"vpcPeering\"` exist in BOTH VPCs (`velmora_network_route_table_routes`). Peering is "
    "non-transitive: peering A with B and B with C does not connect A with C.";

schema::Schema PeeringSchema() {
  schema::Schema s = schema_parts::WithDescription(kVpcPeeringConnectionDescription);
  s.attributes.emplace("id", schema_parts::ComputedID("Peering connection ID (`pcx-*`)."));
  s.attributes.emplace("project_id", schema_parts::ProjectID("Parent project ID."));
  s.attributes.emplace("requester_vpc_id",
                       schema_parts::RequiredReplacing(validators::ID("vpc"), "Requesting VPC ID."));
  s.attributes.emplace("accepter_vpc_id",
                       schema_parts::RequiredReplacing(validators::ID("vpc"),
                                                       "Accepting VPC ID (must not overlap the requester's CIDR)."));
  schema::Options accept{.optional = true, .computed = true};
  accept.plan_modifiers = {tf::planmodifier::UseStateForUnknown(), tf::planmodifier::RequiresReplace()};
  s.attributes.emplace(
      "auto_accept",
      schema::BoolAttribute(Described(
          accept, "Accept the connection immediately after requesting it (default true — same-project peering has "
                  "no separate accepter principal). Set false to leave it `pending-acceptance` for an out-of-band "
                  "accept.")));
  s.attributes.emplace("state", schema::StringAttribute(Described(
                                    {.computed = true}, "`pending-acceptance`, `active`, `rejected`, or `failed`.")));
  return s;
}

}  // namespace

void peeringAPIToModel(const gen::VpcPeeringConnection& c, vpcPeeringConnectionModel& m) {
  m.ID = types::StringValue::Known(c.Id);
  m.ProjectID = types::StringValue::Known(c.ProjectId);
  m.RequesterVPCID = types::StringValue::Known(c.RequesterVpcId);
  m.AccepterVPCID = types::StringValue::Known(c.AccepterVpcId);
  m.State = types::StringValue::Known(c.State.Value());
}

bool acceptsOnCreate(const types::BoolValue& auto_accept) {
  return types::Known(auto_accept) ? auto_accept.ValueBool() : true;
}

namespace {

struct vpcPeeringConnectionShape {
  using Model = vpcPeeringConnectionModel;
  static constexpr const char* kTypeSuffix = "_network_vpc_peering_connection";
  static tf::schema::Schema Schema(const base::Context&) { return PeeringSchema(); }

  static constexpr const char* kRead = "Read VPC peering connection";
  static void Sync(Model& m, const gen::VpcPeeringConnection& r) { peeringAPIToModel(r, m); }
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.network->GetVpcPeeringConnectionWithResponse(ctx, m.ProjectID.ValueString(), m.ID.ValueString());
  }

  static constexpr const char* kDelete = "Delete VPC peering connection";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return deletedAndGone(ctx, t, "VPC peering connection", m.ID.ValueString(), kAccepted202,
                          t.client.network->DeleteVpcPeeringConnectionWithResponse(ctx, m.ProjectID.ValueString(),
                                                                          m.ID.ValueString()),
                          [&](const base::Context& c) { return Get(t, c, m); });
  }

  static constexpr std::array kImportParts = {"id"};

  static constexpr bool kImmutable = true;
  static constexpr const char* kImmutableText = common::kNoInPlaceUpdates;
};

class vpcPeeringConnectionResource final : public common::resourceFrame<vpcPeeringConnectionShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    vpcPeeringConnectionModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectID, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectID.ValueString();
    gen::CreateVpcPeeringConnectionRequest body;
    body.AccepterVpcId = model.AccepterVPCID.ValueString();
    body.RequesterVpcId = model.RequesterVPCID.ValueString();
    auto created = createAsAnswered(
        tools(), "VPC peering connection", [&](const gen::RequestEditorFn& editor) {
          return client->network->CreateVpcPeeringConnectionWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateVpcPeeringConnectionResponse::JSON202);
    const bool accept = acceptsOnCreate(model.AutoAccept);
    model.AutoAccept = types::BoolValue::Known(accept);
    if (!common::WriteCreated(ctx, resp, "Create VPC peering connection", model, created, Shape::Sync) || !accept) {
      return;
    }
    auto accepted = client->network->AcceptVpcPeeringConnectionWithResponse(ctx, project, created.object->Id);
    const auto* got = common::Record(*client, accepted, "Accept VPC peering connection", resp.diagnostics);
    if (got == nullptr) {
      // The connection exists: keep it tracked (Terraform taints it).
      common::NullUnknowns(model);
      resp.diagnostics.Append(resp.state.Set(model));
      return;
    }
    peeringAPIToModel(*got, model);
    resp.diagnostics.Append(resp.state.Set(model));
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewVpcPeeringConnectionResource() {
  return std::make_unique<vpcPeeringConnectionResource>();
}

std::unique_ptr<resource::Resource> NewVpcPeeringConnectionResourceForTest(
    std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock) {
  return std::make_unique<vpcPeeringConnectionResource>(std::move(client), clock);
}

}  // namespace network
