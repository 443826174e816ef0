// velmora_compute_image_from_snapshot: an image of a project promoted from
// one of its snapshots, created and deleted asynchronously. The
// constructor is in storage.h; the class and the steps are here for the
// tests.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_IMAGE_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_IMAGE_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/compute.gen.h"
#include "api/gen/images.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_image_from_snapshot.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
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

class imageFromSnapshotResource final : public tf::resource::Resource, public tf::resource::ResourceWithImportState {
 public:
  imageFromSnapshotResource() = default;
  imageFromSnapshotResource(std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock)
      : client(std::move(client)), clock_(&clock) {}

  void Metadata(const base::Context& ctx, const tf::resource::MetadataRequest& req,
                tf::resource::MetadataResponse& resp) override;
  void Schema(const base::Context& ctx, const tf::resource::SchemaRequest& req,
              tf::resource::SchemaResponse& resp) override;
  void Configure(const base::Context& ctx, const tf::resource::ConfigureRequest& req,
                 tf::resource::ConfigureResponse& resp) override;
  void Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
              tf::resource::CreateResponse& resp) override;
  void Read(const base::Context& ctx, const tf::resource::ReadRequest& req, tf::resource::ReadResponse& resp) override;
  void Update(const base::Context& ctx, const tf::resource::UpdateRequest& req,
              tf::resource::UpdateResponse& resp) override;
  void Delete(const base::Context& ctx, const tf::resource::DeleteRequest& req,
              tf::resource::DeleteResponse& resp) override;
  void ImportState(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                   tf::resource::ImportStateResponse& resp) override;

  // Reads the image every 2 seconds, for at most 15 minutes, until it is
  // "active"; "error" fails at once, a failed read ends the wait.
  base::Result<gen::Image> pollUntilActive(const base::Context& ctx, std::string_view project,
                                           std::string_view id, bool* gone = nullptr) const;

  std::shared_ptr<const common::clientAPI> client;

 private:
  void createImage(const base::Context& ctx, resource_image_from_snapshot::ImageFromSnapshotModel& model,
                   tf::resource::CreateResponse& resp);
  void updateImage(const base::Context& ctx, resource_image_from_snapshot::ImageFromSnapshotModel& model,
                   tf::resource::UpdateResponse& resp);

  const tf::log::Logger* logger_ = nullptr;
  const velmoraclient::WaitClock* clock_ = &velmoraclient::SystemWaitClock();
};

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_IMAGE_H_
