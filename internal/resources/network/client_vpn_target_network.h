// velmora_client_vpn_target_network: one subnet associated with a client VPN
// endpoint. Create sends one POST and does not wait; nothing changes in
// place (Update refuses); a delete waits until the association answers 404;
// a read of a "disassociated" association drops it. ImportState takes
// exactly "<projectId>/<clientVpnEndpointId>/<associationId>", as given.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_TARGET_NETWORK_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_TARGET_NETWORK_H_

#include <memory>

#include "codegen/generated/resource_client_vpn_target_network.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace network {

using clientVpnTargetNetworkModel = resource_client_vpn_target_network::ClientVpnTargetNetworkModel;

std::unique_ptr<tf::resource::Resource> NewClientVpnTargetNetworkResourceForTest(
    std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_TARGET_NETWORK_H_
