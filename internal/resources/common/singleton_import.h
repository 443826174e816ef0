// The import of a singleton, an object of which a scope holds exactly one
// (the install's ACME settings, the front door alias list): its identifier
// is the one fixed id, and anything else is refused.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_SINGLETON_IMPORT_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_SINGLETON_IMPORT_H_

#include <string>
#include <string_view>

#include "base/context.h"
#include "framework/resource/resource.h"

namespace common {

// An ImportState whose identifier must be `id` (surrounding white space
// aside): `id` becomes the state's `id`; any other identifier is the error
// `summary`: "<what> with the id \"<id>\", got \"<identifier>\"".
void ImportSingleton(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                     tf::resource::ImportStateResponse& resp, std::string_view id, const std::string& summary,
                     std::string_view what);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_SINGLETON_IMPORT_H_
