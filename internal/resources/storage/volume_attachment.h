// The hooks of velmora_compute_volume_attachment, whose resource is the
// generated unit (codegen/compute_volume_attachment.yaml,
// resource_compute_volume_attachment::NewResource): one volume attached to
// one instance of the same project. The attachment is the volume's own
// record (its attachedTo and attachmentMode): created with the attach
// action, removed with the detach action, read by reading the volume.
#ifndef VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_ATTACHMENT_H_
#define VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_ATTACHMENT_H_

#include <string>
#include <string_view>

#include "api/gen/images.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_compute_volume_attachment.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"

namespace storage {

using volumeAttachmentModel = resource_compute_volume_attachment::ComputeVolumeAttachmentModel;

// The detail of a refused detach: the hot-unplug advice in front of the
// platform's error when the refusal is 409 HOT_PLUG_NOT_SUPPORTED, the
// platform's error alone otherwise.
std::string detachRefusedDetail(int status, const std::string& http_error, std::string_view instance_id);

// True while the volume is attached to the model's instance: its mode
// copied in ("rw", the platform's default, when it answers none) and the id
// made "<instance_id>/<volume_id>"; detached, or attached elsewhere, the
// attachment is gone.
bool attachmentFound(volumeAttachmentModel& m, const gen::Volume& volume);

// The attach, keyed to the volume's update time as it is then, and the wait
// (once a second, for at most 5 minutes) until the volume is attached. A
// refused attach, or a volume attached to another instance, adds its error
// ("Attach volume") and leaves nothing to track; a wait that failed gives
// the attach's answer with the error, so that the attachment the platform
// took stays tracked (tainted). The model gets its id, and on success the
// volume's mode ("rw" when neither says one).
common::CreatedObject<gen::Volume> attachVolume(const common::frameTools& t, const base::Context& ctx,
                                                volumeAttachmentModel& m, tf::diag::Diagnostics& diags);

// The detach and the wait until the volume is available again; a 404 is
// done at once, and a refusal's error is detachRefusedDetail's.
base::Result<gen::DetachVolumeResponse> detachVolume(const common::frameTools& t, const base::Context& ctx,
                                                     const volumeAttachmentModel& m);

// The import (the frame's Import): "<instance_id>/<volume_id>" in the
// provider's project, or "<project_id>/<instance_id>/<volume_id>"; without
// a project it is refused.
void importVolumeAttachment(const base::Context&, const tf::resource::ImportStateRequest& req,
                            tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace storage

#endif  // VELMORA_INTERNAL_RESOURCES_STORAGE_VOLUME_ATTACHMENT_H_
