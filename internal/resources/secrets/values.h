// What the secrets resources share beside the client view.
#ifndef VELMORA_INTERNAL_RESOURCES_SECRETS_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_SECRETS_VALUES_H_

#include "framework/types/primitive.h"

namespace secrets {

// True when `v` is neither null nor unknown; a known "" counts as known.
inline bool known(const tf::types::StringValue& v) { return !v.IsNull() && !v.IsUnknown(); }

}  // namespace secrets

#endif  // VELMORA_INTERNAL_RESOURCES_SECRETS_VALUES_H_
