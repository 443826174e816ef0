// Value conversions the images resources share.
#ifndef VELMORA_INTERNAL_RESOURCES_IMAGES_VALUES_H_
#define VELMORA_INTERNAL_RESOURCES_IMAGES_VALUES_H_

#include <string>
#include <vector>

#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/model_values.h"

namespace images {

// A known set of strings with `items` as members (empty: a known empty set).
inline tf::types::SetValue stringSet(const std::vector<std::string>& items) { return common::StringSet(items); }

}  // namespace images

#endif  // VELMORA_INTERNAL_RESOURCES_IMAGES_VALUES_H_
