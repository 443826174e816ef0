// velmora_network_dhcp_options_association
// (codegen/network_dhcp_options_association.yaml): a VPC pointed at a DHCP
// option set. Its delete is the area's: the VPC is put back on the built-in
// defaults (an empty identifier) only while it still holds this
// association's set.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_DHCP_OPTIONS_ASSOCIATION_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_DHCP_OPTIONS_ASSOCIATION_H_

#include <optional>
#include <string>
#include <string_view>

#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_network_dhcp_options_association.h"
#include "internal/resources/common/resource_frame.h"

namespace network {

using dhcpOptionsAssociationModel = resource_network_dhcp_options_association::NetworkDhcpOptionsAssociationModel;

// Whether a VPC whose dhcpOptionsId is `held` (absent: the built-in
// defaults, "") holds the set `wanted`, byte for byte.
bool holdsDhcpOptions(const std::optional<std::string>& held, std::string_view wanted);

// What the reset answers the frame's delete once nothing is left to do: the
// VPC is gone, holds another set, or is back on the defaults.
struct dhcpOptionsReset {
  std::string Body;
  int StatusCode() const { return 204; }
};

// Reads the VPC and, while it holds the model's set, associates the empty
// identifier. Errors: a call's, or the unexpected-answer text of an answer
// that is neither the VPC (nor its 404) nor the reset's success (nor its
// 404).
base::Result<dhcpOptionsReset> resetDhcpOptions(const common::frameTools& t, const base::Context& ctx,
                                                const dhcpOptionsAssociationModel& m);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_DHCP_OPTIONS_ASSOCIATION_H_
