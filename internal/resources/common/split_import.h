// Identifiers that name each of their parts, "<a>/<b>/...", as an import
// takes them.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_SPLIT_IMPORT_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_SPLIT_IMPORT_H_

#include <initializer_list>
#include <string_view>

#include "framework/resource/resource.h"

namespace common {

// An ImportState of a resource whose id is the identifier and whose state
// names each part of it: split at every "/" into exactly as many parts as
// `names` (a part may be empty), each set as the string attribute it names,
// in order, then `id` set to the whole identifier. Another count of parts
// adds the error `summary`: "import ID must be <name>/<name>..." and sets
// nothing. Says whether it split.
bool ImportSplit(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                 std::initializer_list<std::string_view> names, std::string_view summary);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_SPLIT_IMPORT_H_
