// velmora_compute_volume_attachment: one volume attached to one instance of
// the same project. The attachment is the volume's own record (its
// attachedTo and attachmentMode): created with the attach action, removed
// with the detach action, read by reading the volume. The constructor is in
// storage.h; the class and the steps are here for the tests.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_ATTACHMENT_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_ATTACHMENT_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/images.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_compute_volume_attachment_api.h"
#include "framework/resource/resource.h"
#include "framework/schema/schema.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/storage/volume.h"
#include "internal/velmoraclient/wait_clock.h"

namespace storage {

using volumeAttachmentModel = resource_compute_volume_attachment::ComputeVolumeAttachmentModel;

// The detail of a refused detach: the hot-unplug advice in front of the
// platform's error when the refusal is 409 HOT_PLUG_NOT_SUPPORTED, the
// platform's error alone otherwise.
std::string detachRefusedDetail(int status, const std::string& http_error, std::string_view instance_id);

// The update is the description's.
struct volumeAttachmentShape : resource_compute_volume_attachment::Frame {
  // "<instance_id>/<volume_id>", the volume in the provider's default
  // project.
  static void Import(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                     tf::resource::ImportStateResponse& resp, std::string_view default_project);
};

class volumeAttachmentResource final : public common::resourceFrame<volumeAttachmentShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
              tf::resource::CreateResponse& resp) override;
  void Read(const base::Context& ctx, const tf::resource::ReadRequest& req, tf::resource::ReadResponse& resp) override;
  void Delete(const base::Context& ctx, const tf::resource::DeleteRequest& req,
              tf::resource::DeleteResponse& resp) override;

  // Reads the volume once a second, for at most 5 minutes, until its state
  // is `target`; "error" fails at once; a failed read ends the wait.
  base::Result<gen::Volume> pollUntil(const base::Context& ctx, std::string_view project, std::string_view volume_id,
                                      std::string_view target) const;

 private:
  void attach(const base::Context& ctx, volumeAttachmentModel& model, tf::resource::CreateResponse& resp);
};

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_ATTACHMENT_H_
