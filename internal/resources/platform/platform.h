// The platform area's resources (organizations, projects, quota settings
// and managed services), in the order the provider lists them.
#ifndef VELMORA_INTERNAL_RESOURCES_PLATFORM_PLATFORM_H_
#define VELMORA_INTERNAL_RESOURCES_PLATFORM_PLATFORM_H_

#include <memory>

#include "framework/resource/resource.h"

namespace platform {

std::unique_ptr<tf::resource::Resource> NewProjectResource();

}  // namespace platform

#endif  // VELMORA_INTERNAL_RESOURCES_PLATFORM_PLATFORM_H_
