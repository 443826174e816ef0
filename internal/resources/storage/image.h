// velmora_compute_image_from_snapshot: an image of a project promoted from
// one of its snapshots, created and deleted asynchronously. The
// constructor is in storage.h; the class and the steps are here for the
// tests.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_IMAGE_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_IMAGE_H_

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/compute.gen.h"
#include "api/gen/images.api.gen.h"
#include "api/gen/images.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_image_from_snapshot.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/storage/volume.h"
#include "internal/velmoraclient/wait_clock.h"

namespace storage {

// Create: scope "velmora_compute_image_from_snapshot/<project>/<snapshot>/
// <name>", fingerprint name|source_snapshot_id, then the replacing input
// the create also sends: architecture. Update: scope
// "velmora_compute_image_from_snapshot/update/<id>", fingerprint
// display_name|description, then the other inputs it sends:
// os_family|os_distribution|os_version|tags.
IdempotencyInputs imageFromSnapshotCreateIdempotency(const resource_image_from_snapshot::ImageFromSnapshotModel& m);
IdempotencyInputs imageFromSnapshotUpdateIdempotency(const resource_image_from_snapshot::ImageFromSnapshotModel& m);

// A known value as a present one (an empty string too); null or unknown:
// absent.
std::optional<std::string> imgStrPtr(const tf::types::StringValue& value);

// Copies the image into `model`. Texts the record leaves out are null,
// except a "" that `model` holds; `source_snapshot_id` stays when the
// record has none; `tags` are never read (an unknown map becomes null).
void syncImageState(resource_image_from_snapshot::ImageFromSnapshotModel& model, const gen::Image& image,
                    tf::diag::Diagnostics& diags);

tf::schema::Schema imageFromSnapshotSchema(const base::Context& ctx);

struct imageFromSnapshotShape {
  using Model = resource_image_from_snapshot::ImageFromSnapshotModel;
  static constexpr const char* kTypeSuffix = "_compute_image_from_snapshot";
  static tf::schema::Schema Schema(const base::Context& ctx) { return imageFromSnapshotSchema(ctx); }

  static constexpr const char* kRead = "Read image";
  static constexpr auto Sync = syncImageState;
  static auto Get(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.images->GetImageWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString());
  }

  static constexpr std::array kImportParts = {"id"};
};

class imageFromSnapshotResource final : public common::resourceFrame<imageFromSnapshotShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
              tf::resource::CreateResponse& resp) override;
  void Update(const base::Context& ctx, const tf::resource::UpdateRequest& req,
              tf::resource::UpdateResponse& resp) override;
  void Delete(const base::Context& ctx, const tf::resource::DeleteRequest& req,
              tf::resource::DeleteResponse& resp) override;

  // Reads the image every 2 seconds, for at most 15 minutes, until it is
  // "active"; "error" fails at once, a failed read ends the wait.
  base::Result<gen::Image> pollUntilActive(const base::Context& ctx, std::string_view project,
                                           std::string_view id, bool* gone = nullptr) const;

 private:
  void createImage(const base::Context& ctx, resource_image_from_snapshot::ImageFromSnapshotModel& model,
                   tf::resource::CreateResponse& resp);
  void updateImage(const base::Context& ctx, resource_image_from_snapshot::ImageFromSnapshotModel& model,
                   tf::resource::UpdateResponse& resp);
};

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_IMAGE_H_
