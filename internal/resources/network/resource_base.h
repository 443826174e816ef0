// The frame every network resource is made in (common::resourceFrame over
// the area's client view), and what its shapes' calls are given.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_RESOURCE_BASE_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_RESOURCE_BASE_H_

#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/client_api.h"

namespace network {

template <class Shape>
using resourceFrame = common::resourceFrame<Shape, common::clientAPI>;
using frameTools = common::frameToolsOf<common::clientAPI>;

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_RESOURCE_BASE_H_
