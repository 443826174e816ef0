/*
 * Hands an image's project and id to the shared waited delete, with the gone-wait's settings and
 * the wording for an image that stays, and returns that call's result unchanged.
 */
#include "internal/resources/storage/image.h"

#include "internal/resources/common/image_delete.h"

namespace storage {

base::Result<gen::DeleteImageResponse> deleteImageFromSnapshot(
    const common::frameTools& t, const base::Context& ctx,
    const resource_compute_image_from_snapshot::ComputeImageFromSnapshotModel& m) {
  return common::DeleteImageWaited(t, ctx, m.ProjectId.ValueString(), m.Id.ValueString(), nullptr,
                                   velmoraclient::waits::kImageFromSnapshotGone,
                                   " and will not be removed without intervention", "");
}

}  // namespace storage
