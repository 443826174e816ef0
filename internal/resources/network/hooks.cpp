#include "internal/resources/network/hooks.h"

#include <string>

#include "api/gen/netadmin.api.gen.h"
#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_client_vpn_endpoint_api.h"
#include "codegen/generated/resource_floating_ip_api.h"
#include "codegen/generated/resource_security_group_api.h"
#include "codegen/generated/resource_vpc_api.h"
#include "framework/log/logger.h"
#include "internal/resources/common/waited_delete.h"
#include "internal/resources/network/identifier_alias.h"
#include "internal/resources/network/string_lists.h"
#include "internal/resources/network/values.h"

namespace network {

namespace types = tf::types;

void syncVPCState(resource_vpc::VpcModel& m, const gen::VPC& vpc, tf::diag::Diagnostics& diags) {
  resource_vpc::Sync(m, vpc, diags);
  m.OwnedBy = ownedByValue<resource_vpc::OwnedByValue>(vpc.OwnedBy, resource_vpc::NewOwnedByValueMust);
}

base::Result<gen::DeleteVPCResponse> deleteVPC(const common::frameTools& t, const base::Context& ctx,
                                               const resource_vpc::VpcModel& m) {
  const std::string project = m.ProjectId.ValueString();
  const std::string id = m.Id.ValueString();
  if (types::Known(m.InternetGateway) && m.InternetGateway.ValueBool()) {
    // Without the gateway the platform can take the VPC down; whatever this
    // answers, the delete below decides.
    gen::UpdateVPCRequest off;
    off.InternetGateway = false;
    auto switched = t.client.network->UpdateVPCWithResponse(ctx, project, id, nullptr, off);
    if (!switched && t.logger != nullptr) {
      t.logger->Warn("disabling the VPC internet gateway before delete failed; attempting the delete anyway",
                     {{"vpcId", id}, {"err", switched.error().Text()}});
    }
  }
  return common::DeletedAndGone(ctx, t, "VPC", id, common::kAcceptedTyped,
                                t.client.network->DeleteVPCWithResponse(ctx, project, id, nullptr),
                                [&](const base::Context& c) { return resource_vpc::Frame::Get(t, c, m); });
}

void syncSGState(resource_security_group::SecurityGroupModel& m, const gen::SecurityGroup& g,
                 tf::diag::Diagnostics& diags) {
  resource_security_group::Sync(m, g, diags);
  m.OwnedBy = ownedByValue<resource_security_group::OwnedByValue>(g.OwnedBy,
                                                                 resource_security_group::NewOwnedByValueMust);
}

void syncFloatingIPState(resource_floating_ip::FloatingIpModel& m, const gen::FloatingIP& fip,
                         tf::diag::Diagnostics& diags) {
  resource_floating_ip::Sync(m, fip, diags);
  if (fip.ProjectId) m.ProjectId = types::StringValue::Known(*fip.ProjectId);
}

void syncCVPNState(const base::Context& ctx, resource_client_vpn_endpoint::ClientVpnEndpointModel& m,
                   const gen::ClientVpnEndpoint& e) {
  // The generated copy moves texts alone, which add no diagnostics.
  tf::diag::Diagnostics texts;
  resource_client_vpn_endpoint::Sync(m, e, texts);
  m.NicIds = stringListOrEmpty(ctx, e.NicIds);
  m.SubnetIds = answeredInputList(ctx, m.SubnetIds, e.SubnetIds);
  m.SecurityGroupIds = answeredInputList(ctx, m.SecurityGroupIds, e.SecurityGroupIds);
}

void refuseForeignEndpointAlias(const base::Context&, const tf::resource::ModifyPlanRequest& req,
                                tf::resource::ModifyPlanResponse& resp) {
  refuseForeignAlias(req, resp, "client_vpn_endpoint_id", "endpoint");
}

}  // namespace network
