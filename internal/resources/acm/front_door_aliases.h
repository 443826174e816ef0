// velmora_front_door_aliases: the public names the cluster's front door
// answers to, each with the certificate it serves by SNI; a singleton
// ("front-door-aliases") that owns the whole list. A generated unit (its
// description's write:); these are its hooks.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_FRONT_DOOR_ALIASES_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_FRONT_DOOR_ALIASES_H_

#include "api/gen/loadbalancing.gen.h"
#include "codegen/generated/resource_front_door_aliases.h"
#include "framework/diag/diagnostics.h"

namespace acm {

using frontDoorAliasesModel = resource_front_door_aliases::FrontDoorAliasesModel;

// The answer replaces the planned aliases (the generated copy): the
// platform's list is what the state records, with each alias's state and
// reason.
void syncFrontDoorAliases(frontDoorAliasesModel& model, const gen::FrontDoorAliases& answer,
                          tf::diag::Diagnostics& diags);

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_FRONT_DOOR_ALIASES_H_
