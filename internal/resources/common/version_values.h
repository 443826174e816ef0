// The engine version a state holds for the one an answer carries, where a
// configuration names a major alone ("16") or a version exactly ("16.4")
// and the platform answers the version that runs. Plain functions of
// values; safe for concurrent use.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_VERSION_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_VERSION_VALUES_H_

#include <optional>
#include <string>

#include "framework/types/primitive.h"

namespace common {

// `held` while it is known and `answered` is a non-empty version of its
// major (a bare major is met by any of its minors, and an exact version of
// that major is what was asked); else the answer, null when it is absent
// or "".
tf::types::StringValue HeldOfSameMajor(const tf::types::StringValue& held, const std::optional<std::string>& answered);

// `held` while it is known and `answered` meets it: a bare major the
// answered version belongs to, or that version exactly; else the answer.
tf::types::StringValue HeldMetByAnswer(const tf::types::StringValue& held, const std::string& answered);

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_VERSION_VALUES_H_
