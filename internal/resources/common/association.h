// What an association is made of: a binding held by its parent's record (a
// subnet in a route table's list, a block among a VPC's, a VPC's one DHCP
// option set) rather than an object of its own. Its identifier joins the
// parent and the value; it exists while the parent's record holds the value
// byte for byte. Pure functions.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_ASSOCIATION_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_ASSOCIATION_H_

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "api/gen/declarations.gen.h"

namespace common {

// The synthetic identifier of an association: parent, "/", value.
inline std::string associationID(std::string_view parent, std::string_view value) {
  std::string id(parent);
  id += '/';
  id += value;
  return id;
}

// Whether `list` is present and holds `value` byte for byte.
inline bool listHolds(const std::optional<gen::List<std::string>>& list, std::string_view value) {
  return list && std::find(list->begin(), list->end(), value) != list->end();
}

// Whether a field that is `held` (absent: "", the platform's built-in
// choice) is `wanted`, byte for byte.
inline bool fieldHolds(const std::optional<std::string>& held, std::string_view wanted) {
  return held.value_or("") == wanted;
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_ASSOCIATION_H_
