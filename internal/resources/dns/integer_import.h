// The import of the probe resources, whose identifiers are integers:
// "<project_id>/<id>", or "<id>" alone with a default project.
#ifndef VELMORA_INTERNAL_RESOURCES_DNS_INTEGER_IMPORT_H_
#define VELMORA_INTERNAL_RESOURCES_DNS_INTEGER_IMPORT_H_

#include <string_view>

#include "framework/resource/resource.h"

namespace dns {

// Sets project_id and the integer id from `req.id`. An identifier of
// another shape adds `summary` with "expected `<project_id>/<id>` with an
// integer id, got <id quoted>"; an id that is no signed decimal int64 adds
// `summary` with "id must be an integer". Nothing is set on an error.
void importProjectAndInteger(const tf::resource::ImportStateRequest& req, tf::resource::ImportStateResponse& resp,
                             std::string_view default_project, std::string_view summary);

}  // namespace dns

#endif  // VELMORA_INTERNAL_RESOURCES_DNS_INTEGER_IMPORT_H_
