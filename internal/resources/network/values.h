// What the network resources make of the platform's fields beside the
// core's value helpers: a block's prefix length, and the identifiers and
// matching of the associations.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_VALUES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "framework/types/primitive.h"

namespace network {

// The prefix length of a CIDR block ("10.0.1.0/24" -> 24); none when the
// text is no block.
std::optional<std::int64_t> prefixLengthOf(std::string_view block);

// The synthetic identifier of an association: parent, "/", value.
std::string associationID(std::string_view parent, std::string_view value);

// Whether `list` is present and holds `value` byte for byte.
bool listHolds(const std::optional<gen::List<std::string>>& list, std::string_view value);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_VALUES_H_
