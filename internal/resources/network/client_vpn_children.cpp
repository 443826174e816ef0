#include "internal/resources/network/client_vpn_children.h"

#include "internal/resources/common/project_scoped_id.h"
#include "internal/resources/common/resource_frame.h"

namespace network {

namespace resource = tf::resource;

std::pair<std::shared_ptr<const common::clientAPI>, bool> configureFromProvider(const resource::ConfigureRequest& req,
                                                                                resource::ConfigureResponse& resp) {
  std::shared_ptr<const common::clientAPI> client;
  common::ConfigureClient(req, resp, client);
  const bool ok = client != nullptr;
  return {std::move(client), ok};
}

void importTargetNetwork(const base::Context&, const tf::resource::ImportStateRequest& req,
                         tf::resource::ImportStateResponse& resp, std::string_view) {
  common::ImportSlashedParts(req, resp, {"project_id", "client_vpn_endpoint_id", "id"}, "Import client VPN target network",
                             "import id must be <projectId>/<clientVpnEndpointId>/<associationId>");
}

}  // namespace network
