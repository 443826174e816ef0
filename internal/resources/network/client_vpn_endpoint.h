// velmora_client_vpn_endpoint: a client VPN endpoint of a VPC. Create sends
// one POST and stores its answer (the endpoint becomes available only once a
// target network is associated); nothing changes on the platform in place
// (the plan refuses a configured client_vpn_endpoint_id other than the id);
// a delete waits until the endpoint is gone; ImportState takes
// "<project_id>/<id>" (or "<id>" with a default project).
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_ENDPOINT_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_ENDPOINT_H_

#include <memory>

#include "api/gen/netadmin.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_client_vpn_endpoint.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace network {

using resource_client_vpn_endpoint::ClientVpnEndpointModel;

// Copies the endpoint into `m`: the identifier into id and
// client_vpn_endpoint_id, nic_ids never null, subnet_ids and
// security_group_ids only while `m` holds them non-null (keeping `m`'s
// order for the same members).
void syncCVPNState(const base::Context& ctx, ClientVpnEndpointModel& m, const gen::ClientVpnEndpoint& endpoint);

std::unique_ptr<tf::resource::Resource> NewClientVpnEndpointResourceForTest(
    std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_ENDPOINT_H_
