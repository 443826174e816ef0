// The models of velmora_client_vpn_authorization_rule and
// velmora_client_vpn_route, the children of a client VPN endpoint (generated
// whole), and the import of velmora_client_vpn_target_network.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_CHILDREN_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_CHILDREN_H_

#include <string_view>

#include "base/context.h"
#include "codegen/generated/resource_client_vpn_authorization_rule.h"
#include "codegen/generated/resource_client_vpn_route.h"
#include "framework/resource/resource.h"

namespace network {

using resource_client_vpn_authorization_rule::ClientVpnAuthorizationRuleModel;
using resource_client_vpn_route::ClientVpnRouteModel;

// The import of velmora_client_vpn_target_network (the frame's Import):
// "<projectId>/<clientVpnEndpointId>/<associationId>", each part as given
// (common::ImportSlashedParts).
void importTargetNetwork(const base::Context&, const tf::resource::ImportStateRequest& req,
                         tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_CHILDREN_H_
