// The images area's resources, in the order the provider lists them.
#ifndef VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGES_H_
#define VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGES_H_

#include <memory>

#include "framework/resource/resource.h"

namespace images {

std::unique_ptr<tf::resource::Resource> NewImageShareResource();

}  // namespace images

#endif  // VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGES_H_
