#include "internal/resources/network/client_vpn_endpoint.h"

#include <array>
#include <string>
#include <utility>

#include "api/gen/netadmin.api.gen.h"
#include "codegen/generated/resource_client_vpn_endpoint_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/create_wait.h"
#include "internal/resources/network/identifier_alias.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/string_lists.h"
#include "internal/resources/network/wait.h"

namespace network {

namespace resource = tf::resource;

namespace {

struct clientVpnEndpointShape {
  using Model = ClientVpnEndpointModel;
  static constexpr const char* kTypeSuffix = "_client_vpn_endpoint";
  static constexpr auto Schema = resource_client_vpn_endpoint::ClientVpnEndpointResourceSchema;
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

  static constexpr const char* kCreate = "Create client VPN endpoint";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::ClientVpnEndpoint> Create(const common::frameTools& t, const base::Context& ctx,
                                                              Model& m, tf::diag::Diagnostics& diags) {
    gen::CreateClientVpnEndpointRequest body = resource_client_vpn_endpoint::CreateBody(m, diags);
    body.SubnetIds = stringsIfKnown(m.SubnetIds, diags);
    body.SecurityGroupIds = stringsIfKnown(m.SecurityGroupIds, diags);
    if (diags.HasError()) return {};
    return createAsAnswered(
        t, "client VPN endpoint", [&](const gen::RequestEditorFn& editor) {
          return t.client.netadmin->CreateClientVpnEndpointWithResponse(ctx, m.ProjectId.ValueString(), body,
                                                                        {editor});
        },
        &gen::CreateClientVpnEndpointResponse::JSON202);
  }

  // Nothing the platform holds changes in place (the identifier alias can
  // only repeat the identifier).
  static constexpr bool kUpdateWritesPlan = true;
};

using clientVpnEndpointResource = common::resourceFrame<clientVpnEndpointShape>;

}  // namespace

void syncCVPNState(const base::Context& ctx, ClientVpnEndpointModel& m, const gen::ClientVpnEndpoint& e) {
  // The generated copy moves texts alone, which add no diagnostics.
  tf::diag::Diagnostics texts;
  resource_client_vpn_endpoint::Sync(m, e, texts);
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
