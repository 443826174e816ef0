// The database area's resources, in the order the provider lists them.
#ifndef VELMORA_INTERNAL_RESOURCES_DB_DB_H_
#define VELMORA_INTERNAL_RESOURCES_DB_DB_H_

#include <memory>

#include "framework/resource/resource.h"

namespace db {

std::unique_ptr<tf::resource::Resource> NewParameterGroupResource();

}  // namespace db

#endif  // VELMORA_INTERNAL_RESOURCES_DB_DB_H_
