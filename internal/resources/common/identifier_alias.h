// An identifier alias: an optional, computed string that repeats an object's
// own identifier under the API's name. Nothing sends it and every answer
// writes the identifier into it, so a configured value is only sound while
// it is that identifier. A description names such an alias with
// `identifier_alias:` (tools/tfgen/identifier_alias.cpp), and the type's plan
// rules are then this check.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_IDENTIFIER_ALIAS_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_IDENTIFIER_ALIAS_H_

#include <string_view>

#include "framework/resource/resource.h"

namespace common {

// Adds an error at the top-level attribute `alias` of a plan whose
// configured value the apply could not keep: on create any known value (the
// platform chooses the new object's identifier), on update a known value
// other than the stored `id`. The stored identifier itself, a null value
// and an unknown one (judged when the plan is made again at apply) pass;
// a destroy is not looked at. `kind` names the object in the text
// ("endpoint").
void refuseForeignAlias(const tf::resource::ModifyPlanRequest& req, tf::resource::ModifyPlanResponse& resp,
                        std::string_view alias, std::string_view kind);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_IDENTIFIER_ALIAS_H_
