// The owner of an organization or project is given at create; no update
// call carries it, and a replacement would delete the object with all it
// holds. A configured owner that differs from the state's is therefore
// refused at plan time, at the attribute.
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_OWNER_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_OWNER_H_

#include <string_view>

#include "framework/planmodifier/planmodifier.h"

namespace platform {

// The plan modifier of `owner_user_id`; `what` names the object
// ("organization", "project") in the error's detail.
tf::planmodifier::ModifierPtr OwnerFixedAfterCreate(std::string_view what);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_OWNER_H_
