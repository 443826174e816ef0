#include "internal/resources/network/client_vpn_children.h"

#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/identifier_alias.h"

namespace network {

namespace resource = tf::resource;

std::pair<std::shared_ptr<const common::clientAPI>, bool> configureFromProvider(const resource::ConfigureRequest& req,
                                                                                resource::ConfigureResponse& resp) {
  std::shared_ptr<const common::clientAPI> client;
  common::ConfigureClient(req, resp, client);
  const bool ok = client != nullptr;
  return {std::move(client), ok};
}

void refuseForeignRuleAlias(const base::Context&, const resource::ModifyPlanRequest& req,
                            resource::ModifyPlanResponse& resp) {
  refuseForeignAlias(req, resp, "authorization_rule_id", "authorization rule");
}

void refuseForeignRouteAlias(const base::Context&, const resource::ModifyPlanRequest& req,
                             resource::ModifyPlanResponse& resp) {
  refuseForeignAlias(req, resp, "route_id", "route");
}

}  // namespace network
