// velmora_client_vpn_target_network: one subnet associated with a client VPN
// endpoint. Create sends one POST and does not wait; nothing changes in
// place (Update refuses); a delete waits until the association answers 404;
// a read of a "disassociated" association drops it. ImportState takes
// exactly "<projectId>/<clientVpnEndpointId>/<associationId>", as given.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_TARGET_NETWORK_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_TARGET_NETWORK_H_

#include <memory>
#include <tuple>

#include "framework/resource/resource.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace network {

struct clientVpnTargetNetworkModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue ClientVpnEndpointID;
  tf::types::StringValue SubnetID;
  tf::types::StringValue State;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &clientVpnTargetNetworkModel::ID},
      tf::types::Field{"project_id", &clientVpnTargetNetworkModel::ProjectID},
      tf::types::Field{"client_vpn_endpoint_id", &clientVpnTargetNetworkModel::ClientVpnEndpointID},
      tf::types::Field{"subnet_id", &clientVpnTargetNetworkModel::SubnetID},
      tf::types::Field{"state", &clientVpnTargetNetworkModel::State}};
};

std::unique_ptr<tf::resource::Resource> NewClientVpnTargetNetworkResourceForTest(
    std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_TARGET_NETWORK_H_
