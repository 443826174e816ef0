// An import whose identifier, whole, is the value of several attributes:
// a per-project singleton named by its project (its `project_id` and its
// `id`), an object named by one text it is known by in both.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_WHOLE_ID_IMPORT_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_WHOLE_ID_IMPORT_H_

#include <initializer_list>
#include <string_view>

#include "framework/resource/resource.h"

namespace common {

// Sets each of `attributes` (string attributes of the state, in order) to
// the identifier as it is; the errors of the state's writes, if any, go to
// `resp`.
void ImportWholeID(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                   std::initializer_list<std::string_view> attributes);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_WHOLE_ID_IMPORT_H_
