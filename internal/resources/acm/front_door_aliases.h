// velmora_front_door_aliases: the copy of the cluster's alias list, with the
// state of each alias and the reason of one that does not serve, keyed by
// the alias's name.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_FRONT_DOOR_ALIASES_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_FRONT_DOOR_ALIASES_H_

#include <string_view>

#include "api/gen/loadbalancing.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_front_door_aliases.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"

namespace acm {

// The description's copy of `aliases`, the one fixed id, then `states` and
// `state_reasons`: an entry for each alias whose name and value are known (a
// reason the platform answers "" has none), a later alias of a name
// replacing an earlier one.
void syncFrontDoorAliases(resource_front_door_aliases::FrontDoorAliasesModel& m, const gen::FrontDoorAliases& r,
                          tf::diag::Diagnostics& diags);

// The import (the frame's Import): the one fixed id "front-door-aliases".
void importFrontDoorAliases(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                            tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_FRONT_DOOR_ALIASES_H_
