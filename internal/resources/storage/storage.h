// The storage area's resources, in the order the provider lists them.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_STORAGE_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_STORAGE_H_

#include <memory>

#include "framework/resource/resource.h"

namespace storage {

std::unique_ptr<tf::resource::Resource> NewVolumeResource();

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_STORAGE_H_
