// velmora_compute_snapshot: a point-in-time snapshot of a volume, created
// and deleted asynchronously; it outlives its source volume. The
// constructor is in storage.h; the shape and the steps are here for the
// tests.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_SNAPSHOT_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_SNAPSHOT_H_

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_compute_snapshot.h"
#include "codegen/generated/resource_compute_snapshot_api.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/storage/volume.h"

namespace storage {

// Create: scope "velmora_compute_snapshot/<project>/<source volume>/<name>",
// fingerprint name|source_volume_id. Update: scope
// "velmora_compute_snapshot/update/<id>", fingerprint
// display_name|description, then the other input it sends: tags.
IdempotencyInputs snapshotCreateIdempotency(const resource_compute_snapshot::ComputeSnapshotModel& model);
IdempotencyInputs snapshotUpdateIdempotency(const resource_compute_snapshot::ComputeSnapshotModel& model);

// The read, the import and the delete are the description's. Creates and
// deletes wait: a create until the snapshot is "available" (every 2
// seconds, for at most 10 minutes; "error" fails at once), a delete until it
// reads 404 (every second, for at most 120 seconds).
struct snapshotShape : resource_compute_snapshot::Frame {
  static constexpr const char* kCreate = "Create snapshot";
  static constexpr auto kProject = &Model::ProjectId;
  static common::CreatedObject<gen::Snapshot> Create(const common::frameTools& t, const base::Context& ctx, Model& m,
                                                     tf::diag::Diagnostics& diags);

  static constexpr const char* kUpdate = "Update snapshot";
  static base::Result<gen::UpdateSnapshotResponse> Update(const common::frameTools& t, const base::Context& ctx,
                                                          const Model& plan, const Model& prior,
                                                          tf::diag::Diagnostics& diags);
};

using snapshotResource = common::resourceFrame<snapshotShape>;

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_SNAPSHOT_H_
