// What velmora_client_vpn_authorization_rule and velmora_client_vpn_route,
// the children of a client VPN endpoint (codegen/client_vpn_*.yaml), do
// beyond their generated steps: the Configure both take, as a value. (Their
// plan rules are the descriptions' identifier_alias.)
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_CHILDREN_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_CHILDREN_H_

#include <memory>
#include <utility>
#include <string_view>

#include "base/context.h"
#include "codegen/generated/resource_client_vpn_authorization_rule.h"
#include "codegen/generated/resource_client_vpn_route.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"

namespace network {

using resource_client_vpn_authorization_rule::ClientVpnAuthorizationRuleModel;
using resource_client_vpn_route::ClientVpnRouteModel;

// What the frame's Configure makes of `req` for both children, as a value:
// no provider data, {nullptr, false} and nothing reported; the provider's
// Client, an adapter over it and true; anything else, "Internal" /
// "unexpected provider data type <T>" in `resp` and false.
std::pair<std::shared_ptr<const common::clientAPI>, bool> configureFromProvider(
    const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp);
// The import of velmora_client_vpn_target_network (the frame's Import):
// "<projectId>/<clientVpnEndpointId>/<associationId>", each part as given
// (common::ImportSlashedParts).
void importTargetNetwork(const base::Context&, const tf::resource::ImportStateRequest& req,
                         tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_CHILDREN_H_
