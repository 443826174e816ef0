/*
 * Imports a client VPN target network from its slash-separated id, leaving the splitting to the
 * shared importer.
 */
#include "internal/resources/network/client_vpn_children.h"

#include "internal/resources/common/project_scoped_id.h"

namespace network {

// The default project goes unused, so the id itself must name the project.
void importTargetNetwork(const base::Context&, const tf::resource::ImportStateRequest& req,
                         tf::resource::ImportStateResponse& resp, std::string_view) {
  common::ImportSlashedParts(req, resp, {"project_id", "client_vpn_endpoint_id", "id"}, "Import client VPN target network",
                             "import id must be <projectId>/<clientVpnEndpointId>/<associationId>");
}

}  // namespace network
