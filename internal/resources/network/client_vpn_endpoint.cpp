#include "internal/resources/network/client_vpn_endpoint.h"

#include <array>
#include <string>
#include <utility>

#include "api/gen/netadmin.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/prior_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/identifier_alias.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/string_lists.h"
#include "internal/resources/network/wait.h"
#include "internal/velmoraclient/provider_data.h"

namespace network {

namespace resource = tf::resource;
namespace types = tf::types;

namespace {

struct clientVpnEndpointShape {
  using Model = ClientVpnEndpointModel;
  static constexpr const char* kTypeSuffix = "_client_vpn_endpoint";
  static constexpr const char* kMarkdownDescription =
      "A per-VPC WireGuard Client VPN endpoint (SPEC-036). Creating one provisions a terminator in the VPC's network "
      "namespace and hands connecting clients an address from `client_cidr_block`. The endpoint is immutable — every "
      "configurable field forces replacement. Advanced knobs (split-tunnel, pushed DNS, connection logging, tags) are "
      "server-defaulted in this provider version; associate a floating IP for public ingress via the API/CLI.\n\n"
      "Set `subnet_ids` to give the endpoint its own interface, and `security_group_ids` to control who may reach it "
      "(VLM-1238). Without them ingress is all-or-nothing: associating a floating IP opens UDP/51820 to whatever can "
      "route to it. Note this governs who may reach the endpoint — what a connected client may then reach is "
      "`velmora_client_vpn_authorization_rule`.";
  static tf::schema::Schema Schema(const base::Context& ctx) {
    return resource_client_vpn_endpoint::ClientVpnEndpointResourceSchema(ctx);
  }
  static void PlanRules(const base::Context&, const resource::ModifyPlanRequest& req,
                        resource::ModifyPlanResponse& resp) {
    refuseForeignAlias(req, resp, "client_vpn_endpoint_id", "endpoint");
  }
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static constexpr const char* kRead = "Read client VPN endpoint";
  static constexpr auto Sync = syncCVPNState;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.netadmin->GetClientVpnEndpointWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }

  static constexpr const char* kDelete = "Delete client VPN endpoint";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return deletedAndGone(ctx, t, "client VPN endpoint", m.Id.ValueString(), kAcceptedBelow300,
                          t.client.netadmin->DeleteClientVpnEndpointWithResponse(ctx, m.ProjectId.ValueString(),
                                                                       m.Id.ValueString()),
                          [&](const base::Context& c) { return Get(t, c, m); });
  }

  static constexpr std::array kImportParts = {"id"};
};

class clientVpnEndpointResource final : public common::resourceFrame<clientVpnEndpointShape> {
 public:
  using resourceFrame::resourceFrame;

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
