// velmora_network_dhcp_options_association: the delete puts the VPC back on
// the built-in DHCP defaults (an empty identifier) only while it still holds
// the association's set, so that a newer association (a replacement created
// first, or a second resource over the VPC) keeps its own.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_DHCP_OPTIONS_ASSOCIATION_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_DHCP_OPTIONS_ASSOCIATION_H_

#include <string>

#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_network_dhcp_options_association.h"
#include "internal/resources/common/resource_frame.h"

namespace network {

// What the reset answers once nothing is left to do: the VPC is gone, holds
// another set, or has it emptied.
struct DhcpOptionsReset {
  std::string Body;
  int StatusCode() const { return 204; }
};

// The VPC read and, while it holds the association's set, its associate
// action with the identifier empty; a 404 of either is done.
base::Result<DhcpOptionsReset> resetDhcpOptions(
    const common::frameTools& t, const base::Context& ctx,
    const resource_network_dhcp_options_association::NetworkDhcpOptionsAssociationModel& m);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_DHCP_OPTIONS_ASSOCIATION_H_
