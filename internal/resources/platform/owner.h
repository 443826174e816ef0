// The owner of an organization or project is given at create; no update
// call carries it, and a replacement would delete the object with all it
// holds. A configured owner that differs from the state's is therefore
// refused at plan time, at the attribute, unless the plan replaces the
// object anyway.
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_OWNER_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_OWNER_H_

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "framework/planmodifier/planmodifier.h"

namespace platform {

// The plan modifier of `owner_user_id`; `what` names the object
// ("organization", "project") in the error's detail, `replacing` the
// attributes whose configured change replaces it (a new object takes the
// configured owner).
tf::planmodifier::ModifierPtr OwnerFixedAfterCreate(std::string_view what,
                                                    std::initializer_list<std::string_view> replacing);

// True when the configuration of a plan modifier's request sets one of the
// top-level attributes `replacing` to other than the state's: the plan then
// replaces the object, and a new one takes every configured value.
bool ReplacedByConfiguration(const tf::planmodifier::Request& req, const std::vector<std::string>& replacing);

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_OWNER_H_
