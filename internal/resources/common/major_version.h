// Engine versions named by a major alone ("16") or exactly ("16.4"): the
// major part of a version, and the plan modifier of a configured bare major
// that the running version already meets.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_MAJOR_VERSION_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_MAJOR_VERSION_H_

#include <string>
#include <string_view>

#include "framework/planmodifier/planmodifier.h"

namespace common {

// The text before the first "." when that is not at the start ("16.4" and
// "16.4.1" give "16"); otherwise the version unchanged.
std::string majorOf(std::string_view version);

// A configured bare major (no ".") that the state's version belongs to is
// met by it: the plan keeps the state's version, so that neither an import
// nor a refresh after a minor release plans a change (or, before
// requires-replace, a replacement). Null or unknown values are left as
// planned.
tf::planmodifier::ModifierPtr majorMetByRunningVersion();

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_MAJOR_VERSION_H_
