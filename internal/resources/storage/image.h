// velmora_compute_image_from_snapshot: an image of a project promoted from
// one of its snapshots. The resource is the generated unit
// (resource_compute_image_from_snapshot::NewResource); its delete is the
// hook here, header-only.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_IMAGE_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_IMAGE_H_

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_compute_image_from_snapshot.h"
#include "internal/resources/common/image_delete.h"
#include "internal/resources/common/resource_frame.h"

namespace storage {

// The delete, waited out until the image reads 404 (every second, for at
// most 15 minutes); an image in "error" is the delete's error, as it will
// not be removed without intervention (common::DeleteImageWaited).
inline base::Result<gen::DeleteImageResponse> deleteImageFromSnapshot(
    const common::frameTools& t, const base::Context& ctx,
    const resource_compute_image_from_snapshot::ComputeImageFromSnapshotModel& m) {
  return common::DeleteImageWaited(t, ctx, m.ProjectId.ValueString(), m.Id.ValueString(), nullptr,
                                   velmoraclient::waits::kImageFromSnapshotGone,
                                   " and will not be removed without intervention", "");
}

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_IMAGE_H_
