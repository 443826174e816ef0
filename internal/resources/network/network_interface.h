// velmora_network_interface's one piece of its own: the security groups'
// text in its update's key.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_NETWORK_INTERFACE_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_NETWORK_INTERFACE_H_

#include <string>

#include "codegen/generated/resource_network_interface.h"
#include "internal/resources/common/list_text.h"

namespace network {

// The security groups as a JSON array of the known list, in order.
inline std::string networkInterfaceKeyGroups(const resource_network_interface::NetworkInterfaceModel& m) {
  return common::JSONListText(m.SecurityGroupIds);
}

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_NETWORK_INTERFACE_H_
