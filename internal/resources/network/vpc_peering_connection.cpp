#include "internal/resources/network/vpc_peering_connection.h"

#include <string>
#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_network_vpc_peering_connection_api.h"
#include "internal/projectscope/projectscope.h"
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

bool acceptsOnCreate(const types::BoolValue& auto_accept) {
  return types::Known(auto_accept) ? auto_accept.ValueBool() : true;
}

namespace {

// The create accepts the connection after it (the resource's); every other
// step is the description's, the delete waiting until the connection is
// gone.
class vpcPeeringConnectionResource final
    : public common::resourceFrame<resource_network_vpc_peering_connection::Frame> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    vpcPeeringConnectionModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectId.ValueString();
    const gen::CreateVpcPeeringConnectionRequest body =
        resource_network_vpc_peering_connection::CreateBody(model, resp.diagnostics);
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
    Shape::Sync(model, *got, resp.diagnostics);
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
