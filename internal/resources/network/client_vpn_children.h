// velmora_client_vpn_authorization_rule and velmora_client_vpn_route: the
// children of a client VPN endpoint, on one shape. Create sends one POST
// answered 202 and stores its answer; Read GETs the child (404, also once
// the endpoint is gone, drops it); Delete sends a DELETE and does not wait.
// The platform changes neither in place, so every input replaces the child;
// the identifier alias, which is never sent, may only repeat the identifier
// (the plan refuses another configured value).
// ImportState takes "<project_id>/<client_vpn_endpoint_id>/<id>" (or the
// last two with a default project).
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_CHILDREN_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_CHILDREN_H_

#include <memory>
#include <utility>

#include "api/gen/netadmin.gen.h"
#include "codegen/generated/resource_client_vpn_authorization_rule.h"
#include "codegen/generated/resource_client_vpn_route.h"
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

// The rule's create body: the generated one (target_cidr always), with
// principal_type, principal_id and description only when known and not
// empty.
gen::AuthorizeClientVpnIngressRequest authzRuleBody(const ClientVpnAuthorizationRuleModel& m);

std::unique_ptr<tf::resource::Resource> NewClientVpnAuthorizationRuleResourceForTest(
    std::shared_ptr<const common::clientAPI> client);
std::unique_ptr<tf::resource::Resource> NewClientVpnRouteResourceForTest(
    std::shared_ptr<const common::clientAPI> client);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_CHILDREN_H_
