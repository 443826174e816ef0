// velmora_compute_image_from_snapshot: an image of a project promoted from
// one of its snapshots, created and deleted asynchronously. The
// constructor is in storage.h; the shape and the steps are here for the
// tests.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_IMAGE_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_IMAGE_H_

#include "api/gen/compute.gen.h"
#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_compute_image_from_snapshot.h"
#include "codegen/generated/resource_compute_image_from_snapshot_api.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/storage/volume.h"

namespace storage {

// Create: scope "velmora_compute_image_from_snapshot/<project>/<snapshot>/
// <name>", fingerprint name|source_snapshot_id, then the replacing input
// the create also sends: architecture. Update: scope
// "velmora_compute_image_from_snapshot/update/<id>", fingerprint
// display_name|description, then the other inputs it sends:
// os_family|os_distribution|os_version|tags.
IdempotencyInputs imageFromSnapshotCreateIdempotency(const resource_compute_image_from_snapshot::ComputeImageFromSnapshotModel& m);
IdempotencyInputs imageFromSnapshotUpdateIdempotency(const resource_compute_image_from_snapshot::ComputeImageFromSnapshotModel& m);

// Copies the image into `model`: the generated copy, then what it does not
// say: `source_snapshot_id` stays when the record has none, and the class
// copies.
void syncImageState(resource_compute_image_from_snapshot::ComputeImageFromSnapshotModel& model, const gen::Image& image,
                    tf::diag::Diagnostics& diags);

// The read and the import are the description's. Creates and deletes wait:
// a create until the image is "active" (every 2 seconds, for at most 15
// minutes; "error" fails at once), a delete until it reads 404 (every
// second, for at most 15 minutes; "error" fails at once).
struct imageFromSnapshotShape : resource_compute_image_from_snapshot::Frame {
  static constexpr auto Sync = syncImageState;

  static constexpr const char* kCreate = "Create image from snapshot";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::Image> Create(const common::frameTools& t, const base::Context& ctx, Model& m,
                                                  tf::diag::Diagnostics& diags);

  static constexpr const char* kUpdate = "Update image";
  static base::Result<gen::UpdateImageResponse> Update(const common::frameTools& t, const base::Context& ctx,
                                                       const Model& plan, const Model& prior,
                                                       tf::diag::Diagnostics& diags);

  static constexpr const char* kDelete = "Delete image";
  static constexpr auto Gone = common::GoneOrAccepted;
  static base::Result<gen::DeleteImageResponse> Delete(const common::frameTools& t, const base::Context& ctx,
                                                       const Model& m);
};

using imageFromSnapshotResource = common::resourceFrame<imageFromSnapshotShape>;

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_IMAGE_H_
