#include "internal/resources/network/client_vpn_children.h"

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
}  // namespace network
