// velmora_compute_snapshot: a point-in-time snapshot of a volume, created
// and deleted asynchronously; it outlives its source volume. The
// constructor is in storage.h; the class and the steps are here for the
// tests.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_SNAPSHOT_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_SNAPSHOT_H_

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_snapshot.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/storage/volume.h"
#include "internal/velmoraclient/wait_clock.h"

namespace storage {

// Create: scope "velmora_compute_snapshot/<project>/<source volume>/<name>",
// fingerprint name|source_volume_id. Update: scope
// "velmora_compute_snapshot/update/<id>", fingerprint
// display_name|description, then the other input it sends: tags.
IdempotencyInputs snapshotCreateIdempotency(const resource_snapshot::SnapshotModel& model);
IdempotencyInputs snapshotUpdateIdempotency(const resource_snapshot::SnapshotModel& model);

// A known value as a present one (an empty string too); null or unknown:
// absent.
std::optional<std::string> snapStrPtr(const tf::types::StringValue& value);

// Copies the snapshot into `model`; a description of "" and an empty tags
// map that the record leaves out stay as `model` holds them, anything else
// absent becomes null.
void syncSnapshotState(const base::Context& ctx, resource_snapshot::SnapshotModel& model, const gen::Snapshot& s,
                       tf::diag::Diagnostics& diags);

tf::schema::Schema snapshotSchema(const base::Context& ctx);

struct snapshotShape {
  using Model = resource_snapshot::SnapshotModel;
  static constexpr const char* kTypeSuffix = "_compute_snapshot";
  static tf::schema::Schema Schema(const base::Context& ctx) { return snapshotSchema(ctx); }

  static constexpr const char* kRead = "Read snapshot";
  static constexpr auto Sync = syncSnapshotState;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.images->GetSnapshotWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }

  static constexpr std::array kImportParts = {"id"};
};

class snapshotResource final : public common::resourceFrame<snapshotShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
              tf::resource::CreateResponse& resp) override;
  void Update(const base::Context& ctx, const tf::resource::UpdateRequest& req,
              tf::resource::UpdateResponse& resp) override;
  void Delete(const base::Context& ctx, const tf::resource::DeleteRequest& req,
              tf::resource::DeleteResponse& resp) override;

  // Reads the snapshot every 2 seconds, for at most 10 minutes, until it is
  // "available"; "error" fails at once, a failed read ends the wait.
  // With `gone` given, a 404 or a gone state ends the wait at once and
  // sets it.
  base::Result<gen::Snapshot> pollUntilAvailable(const base::Context& ctx, std::string_view project,
                                                 std::string_view id, bool* gone = nullptr) const;

 private:
  void createSnapshot(const base::Context& ctx, resource_snapshot::SnapshotModel& model,
                      tf::resource::CreateResponse& resp);
  void updateSnapshot(const base::Context& ctx, resource_snapshot::SnapshotModel& model,
                      tf::resource::UpdateResponse& resp);
};

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_SNAPSHOT_H_
