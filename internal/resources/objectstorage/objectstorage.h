// The object storage area's resources, in the order the provider lists them.
#ifndef VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_OBJECTSTORAGE_H_
#define VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_OBJECTSTORAGE_H_

#include <memory>

#include "framework/resource/resource.h"

namespace objectstorage {

std::unique_ptr<tf::resource::Resource> NewS3AccessKeyResource();

}  // namespace objectstorage

#endif  // VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_OBJECTSTORAGE_H_
