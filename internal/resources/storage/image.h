// velmora_compute_image_from_snapshot: the hooks of its generated unit
// (resource_compute_image_from_snapshot::NewResource), what its description
// does not say.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_IMAGE_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_IMAGE_H_

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_compute_image_from_snapshot.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/resource_frame.h"

namespace storage {

// The delete's parameters: none of them set.
gen::DeleteImageParams imageDeleteParams(
    const resource_compute_image_from_snapshot::ComputeImageFromSnapshotModel& model);

// The delete's judge of the image it reads while it waits (every second,
// for at most 15 minutes, until it reads 404): an image that enters "error"
// fails it at once with the reason the platform gives.
base::Result<bool> imageDeleteJudged(const gen::Image& image);

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_IMAGE_H_
