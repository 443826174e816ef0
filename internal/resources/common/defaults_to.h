// The plan of an input whose platform default is another attribute's value
// (a name that defaults to the id, a display name to the name).
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_DEFAULTS_TO_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_DEFAULTS_TO_H_

#include <string>

#include "framework/planmodifier/planmodifier.h"

namespace common {

// An input the configuration leaves out plans the prior state's top-level
// `attribute` once the object exists: the value the platform gives it when
// none is set. A value removed from the configuration is then set back to
// the default in place (an update cannot clear it), and an imported object
// holding the default plans nothing. On create the plan is left as it is.
// `description` is the modifier's, plain and markdown.
tf::planmodifier::ModifierPtr defaultsToPrior(std::string attribute, std::string description);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_DEFAULTS_TO_H_
