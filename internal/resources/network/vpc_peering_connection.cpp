#include "internal/resources/network/vpc_peering_connection.h"

#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/resource_base.h"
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

class vpcPeeringConnectionResource final : public resourceBase {
 public:
  using resourceBase::resourceBase;

  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_network_vpc_peering_connection";
  }

  void Schema(const base::Context&, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = PeeringSchema();
  }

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
    auto created = client->network->CreateVpcPeeringConnectionWithResponse(ctx, project, body);
    if (!created) {
      resp.diagnostics.AddError("Create VPC peering connection", created.error().Text());
      return;
    }
    if (!created->JSON202) {
      resp.diagnostics.AddError("Create VPC peering connection",
                                client->HTTPError(created->StatusCode(), created->Body).Text());
      return;
    }
    const bool accept = acceptsOnCreate(model.AutoAccept);
    model.AutoAccept = types::BoolValue::Known(accept);
    if (!accept) {
      peeringAPIToModel(*created->JSON202, model);
      resp.diagnostics.Append(resp.state.Set(model));
      return;
    }
    auto accepted = client->network->AcceptVpcPeeringConnectionWithResponse(ctx, project, created->JSON202->Id);
    if (!accepted || !accepted->JSON200) {
      resp.diagnostics.AddError("Accept VPC peering connection",
                                accepted ? client->HTTPError(accepted->StatusCode(), accepted->Body).Text()
                                         : accepted.error().Text());
      // The connection exists: keep it tracked (Terraform taints it).
      peeringAPIToModel(*created->JSON202, model);
      common::NullUnknowns(model);
      resp.diagnostics.Append(resp.state.Set(model));
      return;
    }
    peeringAPIToModel(*accepted->JSON200, model);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    vpcPeeringConnectionModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    auto answer =
        client->network->GetVpcPeeringConnectionWithResponse(ctx, model.ProjectID.ValueString(),
                                                             model.ID.ValueString());
    const auto* got = common::ReadOrRemove(*client, answer, "Read VPC peering connection", resp);
    if (!got) return;
    peeringAPIToModel(*got, model);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Update(const base::Context&, const resource::UpdateRequest&, resource::UpdateResponse& resp) override {
    resp.diagnostics.AddError(
        "Internal", "velmora_network_vpc_peering_connection has no in-place updates; all changes force replacement");
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    vpcPeeringConnectionModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string project = model.ProjectID.ValueString();
    const std::string id = model.ID.ValueString();
    auto answer = client->network->DeleteVpcPeeringConnectionWithResponse(ctx, project, id);
    if (!answer) {
      resp.diagnostics.AddError("Delete VPC peering connection", answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    auto done = awaitDeleted(
        ctx, *client, *clock_, "VPC peering connection", id, {status, status == 202, answer->Body},
        [&](const base::Context& c) { return client->network->GetVpcPeeringConnectionWithResponse(c, project, id); });
    if (!done) resp.diagnostics.AddError("Delete VPC peering connection", done.error().Text());
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    projectscope::ImportComposite(ctx, req, resp, client ? client->DefaultProject() : std::string(), {"id"});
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
