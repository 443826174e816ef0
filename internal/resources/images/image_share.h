// velmora_compute_image_share: the projects an owned image is shared with,
// as far as this configuration grants them. The constructor is in
// images.h; the steps are here for the tests.
#ifndef VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_SHARE_H_
#define VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_SHARE_H_

#include <memory>
#include <string>
#include <vector>

#include "codegen/generated/resource_compute_image_share.h"
#include "framework/resource/resource.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_api.h"

namespace images {

using imageShareModel = resource_compute_image_share::ComputeImageShareModel;

// The wanted members that are not current (add) and the current members
// that are not wanted (remove), each sorted ascending.
struct SetChange {
  std::vector<std::string> add;
  std::vector<std::string> remove;
};
SetChange setDiff(const std::vector<std::string>& wanted, const std::vector<std::string>& current);

std::unique_ptr<tf::resource::Resource> NewImageShareResourceWith(std::shared_ptr<const common::clientAPI> client);

}  // namespace images

#endif  // VELMORA_INTERNAL_RESOURCES_IMAGES_IMAGE_SHARE_H_
