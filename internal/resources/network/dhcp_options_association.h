// velmora_network_dhcp_options_association: a VPC pointed at a DHCP option
// set. It is no object of its own but the VPC's dhcpOptionsId: Create sets it
// through the VPC's associate-DHCP-options action, Read keeps the
// association only while the VPC holds the configured set, and Delete puts
// the VPC back on the built-in defaults (an empty identifier) when it still
// holds this association's set. The id is "<vpc_id>/<dhcp_options_id>";
// no import, no update.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_DHCP_OPTIONS_ASSOCIATION_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_DHCP_OPTIONS_ASSOCIATION_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "codegen/generated/resource_network_dhcp_options_association.h"
#include "framework/resource/resource.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_api.h"

namespace network {

using dhcpOptionsAssociationModel = resource_network_dhcp_options_association::NetworkDhcpOptionsAssociationModel;

// Whether a VPC whose dhcpOptionsId is `held` (absent: the built-in
// defaults, "") holds the set `wanted`, byte for byte.
bool holdsDhcpOptions(const std::optional<std::string>& held, std::string_view wanted);

std::unique_ptr<tf::resource::Resource> NewDhcpOptionsAssociationResourceForTest(
    std::shared_ptr<const common::clientAPI> client);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_DHCP_OPTIONS_ASSOCIATION_H_
