// The import of the resources whose identifiers are integers: the DNS
// probes' "<project_id>/<id>", or "<id>" alone with a default project, and
// the DNS resolver rule's "<project_id>/<vpc_id>/<id>".
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_INTEGER_IMPORT_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_INTEGER_IMPORT_H_

#include <initializer_list>
#include <string_view>

#include "framework/resource/resource.h"

namespace common {

// Sets project_id, then each of `between` (string attributes, the parts
// after the project), then the integer id from `req.id`. An identifier of
// another shape adds `summary` with "expected " `form` ", got <id quoted>";
// an id that is no signed decimal int64 adds `summary` with "id must be an
// integer". Nothing is set on an error.
void ImportProjectAndInteger(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                             std::string_view default_project, std::string_view summary,
                             std::string_view form = "`<project_id>/<id>` with an integer id",
                             std::initializer_list<const char*> between = {});

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_INTEGER_IMPORT_H_
