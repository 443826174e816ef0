// The network associations' identifiers and matching, as the area names them.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_VALUES_H_

#include "internal/resources/common/association.h"

namespace network {

using common::associationID;
using common::listHolds;

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_VALUES_H_
