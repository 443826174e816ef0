// velmora_front_door_aliases: the copy of the cluster's alias list, with the
// state of each alias and the reason of one that does not serve, keyed by
// the alias's name.
#ifndef VELMORA_INTERNAL_RESOURCES_ACM_FRONT_DOOR_ALIASES_H_
#define VELMORA_INTERNAL_RESOURCES_ACM_FRONT_DOOR_ALIASES_H_

#include "api/gen/loadbalancing.gen.h"
#include "codegen/generated/resource_front_door_aliases.h"
#include "framework/diag/diagnostics.h"

namespace acm {

// The description's copy of `aliases`, then `states` and `state_reasons`:
// an entry for each alias whose name and value are known (a reason the
// platform answers "" has none), a later alias of a name replacing an
// earlier one.
void syncFrontDoorAliases(resource_front_door_aliases::FrontDoorAliasesModel& m, const gen::FrontDoorAliases& r,
                          tf::diag::Diagnostics& diags);

}  // namespace acm

#endif  // VELMORA_INTERNAL_RESOURCES_ACM_FRONT_DOOR_ALIASES_H_
