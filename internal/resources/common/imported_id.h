// The composite identifier an import leaves in one attribute of the state
// ("<project>/<group>/<name>"), which the next Read takes apart.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_IMPORTED_ID_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_IMPORTED_ID_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// `id` split at "/" from the left into exactly `parts` parts, the last
// keeping any further "/", when the first is a project identifier (begins
// "p-"); nullopt otherwise, which is no error: the caller then uses `id`
// whole with the project it holds.
std::optional<std::vector<std::string>> splitImportID(std::string_view id, std::size_t parts);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_IMPORTED_ID_H_
