// The path of a resource's top-level attribute, as diagnostics and imports
// name it.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_ATTRIBUTE_PATH_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_ATTRIBUTE_PATH_H_

#include <string>
#include <utility>

#include "framework/tftypes/path.h"

namespace common {

inline tf::tftypes::AttributePath Attr(std::string name) {
  return tf::tftypes::AttributePath().WithAttributeName(std::move(name));
}

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_ATTRIBUTE_PATH_H_
