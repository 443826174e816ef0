// What the network resources make of the platform's fields beside the
// core's value helpers: a block's prefix length, and the associations'
// identifiers and matching.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_VALUES_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "internal/resources/common/association.h"

namespace network {

// The prefix length of a CIDR block ("10.0.1.0/24" -> 24); none when the
// text is no block.
std::optional<std::int64_t> prefixLengthOf(std::string_view block);

// The associations' identifiers and matching (common/association.h).
using common::associationID;
using common::listHolds;

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_VALUES_H_
