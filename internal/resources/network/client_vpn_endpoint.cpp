#include "internal/resources/network/client_vpn_endpoint.h"

#include <string>
#include <utility>

#include "api/gen/netadmin.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/keep_prior_plan.h"
#include "internal/resources/common/prior_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/network/identifier_alias.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/resource_base.h"
#include "internal/resources/network/string_lists.h"
#include "internal/resources/network/wait.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

constexpr const char* kDescription =
    "A per-VPC WireGuard Client VPN endpoint (SPEC-036). Creating one provisions a terminator in the VPC's network "
    "namespace and hands connecting clients an address from `client_cidr_block`. The endpoint is immutable — every "
    "configurable field forces replacement. Advanced knobs (split-tunnel, pushed DNS, connection logging, tags) are "
    "server-defaulted in this provider version; associate a floating IP for public ingress via the API/CLI.\n\n"
    "Set `subnet_ids` to give the endpoint its own interface, and `security_group_ids` to control who may reach it "
    "(VLM-1238). Without them ingress is all-or-nothing: associating a floating IP opens UDP/51820 to whatever can "
    "route to it. Note this governs who may reach the endpoint — what a connected client may then reach is "
    "`velmora_client_vpn_authorization_rule`.";

class clientVpnEndpointResource final : public resourceBase, public resource::ResourceWithModifyPlan {
 public:
  using resourceBase::resourceBase;

  void ModifyPlan(const base::Context&, const resource::ModifyPlanRequest& req,
                  resource::ModifyPlanResponse& resp) override {
    refuseForeignAlias(req, resp, "client_vpn_endpoint_id", "endpoint");
    if (resp.diagnostics.HasError()) return;
    common::keepPriorWhenInputsUnchanged(req, resp);
  }

  void Metadata(const base::Context&, const resource::MetadataRequest& req,
                resource::MetadataResponse& resp) override {
    resp.type_name = req.provider_type_name + "_client_vpn_endpoint";
  }

  void Schema(const base::Context& ctx, const resource::SchemaRequest&, resource::SchemaResponse& resp) override {
    resp.schema = resource_client_vpn_endpoint::ClientVpnEndpointResourceSchema(ctx);
    resp.schema.markdown_description = kDescription;
  }

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    ClientVpnEndpointModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    gen::CreateClientVpnEndpointRequest body;
    body.ClientCidrBlock = model.ClientCidrBlock.ValueString();
    body.VpcId = model.VpcId.ValueString();
    body.SubnetIds = stringsIfKnown(model.SubnetIds, resp.diagnostics);
    body.SecurityGroupIds = stringsIfKnown(model.SecurityGroupIds, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    auto answer = client->netadmin->CreateClientVpnEndpointWithResponse(ctx, model.ProjectId.ValueString(), body);
    const auto* got = common::Record(*client, answer, &gen::CreateClientVpnEndpointResponse::JSON202,
                                     "Create client VPN endpoint", resp.diagnostics);
    if (!got) return;
    syncCVPNState(ctx, model, *got);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    common::ReadResource<ClientVpnEndpointModel>(
        ctx, req, resp, client, "Read client VPN endpoint", syncCVPNState, [&](const ClientVpnEndpointModel& m) {
          return client->netadmin->GetClientVpnEndpointWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
        });
  }

  // Nothing the platform holds changes in place (the identifier alias can
  // only repeat the identifier), so the plan is the new state, with what it
  // left open as the state held it.
  void Update(const base::Context&, const resource::UpdateRequest& req, resource::UpdateResponse& resp) override {
    ClientVpnEndpointModel model;
    ClientVpnEndpointModel prior;
    resp.diagnostics.Append(req.plan.Get(model));
    resp.diagnostics.Append(req.state.Get(prior));
    if (resp.diagnostics.HasError()) return;
    common::UnknownsFromPrior(model, prior);
    resp.diagnostics.Append(resp.state.Set(model));
  }

  void Delete(const base::Context& ctx, const resource::DeleteRequest& req, resource::DeleteResponse& resp) override {
    ClientVpnEndpointModel model;
    resp.diagnostics.Append(req.state.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    const std::string project = model.ProjectId.ValueString();
    const std::string id = model.Id.ValueString();
    auto answer = client->netadmin->DeleteClientVpnEndpointWithResponse(ctx, project, id);
    if (!answer) {
      resp.diagnostics.AddError("Delete client VPN endpoint", answer.error().Text());
      return;
    }
    const int status = answer->StatusCode();
    auto done = awaitDeleted(ctx, *client, *clock_, "client VPN endpoint", id, {status, status < 300, answer->Body},
                             [&](const base::Context& c) {
                               return client->netadmin->GetClientVpnEndpointWithResponse(c, project, id);
                             });
    if (!done) resp.diagnostics.AddError("Delete client VPN endpoint", done.error().Text());
  }

  void ImportState(const base::Context& ctx, const resource::ImportStateRequest& req,
                   resource::ImportStateResponse& resp) override {
    projectscope::ImportComposite(ctx, req, resp, client ? client->DefaultProject() : std::string(), {"id"});
  }
};

}  // namespace

void syncCVPNState(const base::Context& ctx, ClientVpnEndpointModel& m, const gen::ClientVpnEndpoint& e) {
  m.Id = types::StringValue::Known(e.Id);
  m.ClientVpnEndpointId = types::StringValue::Known(e.Id);
  m.ProjectId = types::StringValue::Known(e.ProjectId);
  m.VpcId = types::StringValue::Known(e.VpcId);
  m.ClientCidrBlock = types::StringValue::Known(e.ClientCidrBlock);
  m.NicIds = stringListOrEmpty(ctx, e.NicIds);
  m.SubnetIds = answeredInputList(ctx, m.SubnetIds, e.SubnetIds);
  m.SecurityGroupIds = answeredInputList(ctx, m.SecurityGroupIds, e.SecurityGroupIds);
}

std::unique_ptr<resource::Resource> NewClientVpnEndpointResource() {
  return std::make_unique<clientVpnEndpointResource>();
}

std::unique_ptr<resource::Resource> NewClientVpnEndpointResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                        const velmoraclient::WaitClock& clock) {
  return std::make_unique<clientVpnEndpointResource>(std::move(client), clock);
}

}  // namespace network
