/*
 * Ties a volume to an instance through calls on the volume, then reads the volume until the
 * platform has finished. The attach and the detach wait under the same time limit, and both depend
 * on the project, volume and instance already being in the model. The attach and the check made on
 * a read build the same "<instance_id>/<volume_id>" id, so a change to its form must reach both,
 * and the import as well. Errors leave by two ways: the attach writes to the diagnostics or into
 * its result, while the detach returns them.
 */
#include "internal/resources/storage/volume_attachment.h"

#include <fmt/format.h>

#include "api/gen/images.api.gen.h"
#include "base/text.h"
#include "codegen/generated/resource_compute_volume_attachment_api.h"
#include "internal/resources/common/answers.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/replay.h"
#include "internal/resources/common/pair_import.h"

namespace storage {

namespace types = tf::types;

// The status and the code must both match: a 500 whose text holds HOT_PLUG_NOT_SUPPORTED comes
// back unchanged. The code is looked for in the formatted error, so this depends on that text
// still carrying it.
std::string detachRefusedDetail(int status, const std::string& http_error, std::string_view instance_id) {
  if (status != 409 || http_error.find("HOT_PLUG_NOT_SUPPORTED") == std::string::npos) return http_error;
  return "There is no hot-unplug, so the instance must be stopped first: set desired_state = \"stopped\" on " +
         std::string(instance_id) + ", apply, then run this again.\n\n" + http_error;
}

// Needs InstanceId and VolumeId in the model. A volume without attached_to compares as "", and on
// a mismatch the model is left untouched.
bool attachmentFound(volumeAttachmentModel& model, const gen::Volume& v) {
  // Detached, or attached elsewhere: this attachment is gone.
  if (v.AttachedTo.value_or("") != model.InstanceId.ValueString()) return false;
  // The platform leaves its default mode out of its answer: "rw" (also
  // after an import, whose state holds none yet).
  model.Mode = types::StringValue::Known(v.AttachmentMode ? v.AttachmentMode->Value() : "rw");
  // Instance i-1 and volume vol-1 give "i-1/vol-1", the same text attachVolume sets, so a read
  // after a create shows no change.
  model.Id = types::StringValue::Known(model.InstanceId.ValueString() + "/" + model.VolumeId.ValueString());
  return true;
}

common::CreatedObject<gen::Volume> attachVolume(const common::frameTools& t, const base::Context& ctx,
                                                volumeAttachmentModel& model, tf::diag::Diagnostics& diags) {
  const std::string project = model.ProjectId.ValueString();
  const std::string volume_id = model.VolumeId.ValueString();
  const std::string instance_id = model.InstanceId.ValueString();
  gen::AttachVolumeRequest body;
  body.InstanceId = instance_id;
  // An unknown mode stays out of the body, which leaves the choice to the platform; the model gets
  // its value after the wait.
  if (types::Known(model.Mode)) body.Mode = gen::AttachVolumeRequestMode(model.Mode.ValueString());
  // Taken before the model's mode is filled in below, so the fingerprint reflects what was asked
  // for and not what the platform chose.
  const common::IdempotencyInputs key = resource_compute_volume_attachment::CreateKey(model);
  // The key covers the volume's update time as it is now: an attach of the
  // same volume to the same instance after a detach is a new request, not
  // the first attach's answer replayed with nothing done.
  auto answer = velmoraclient::SendAtUpdateTime(
      {.what = "velmora_volume_attachment create", .scope = key.scope, .fingerprint = key.fingerprint}, t.logger,
      [&] { return t.client.images->GetVolumeWithResponse(ctx, project, volume_id); },
      [&](const auto& r) { return t.client.HTTPError(r.StatusCode(), r.Body).Text(); },
      [&](const gen::RequestEditorFn& editor) {
        return t.client.images->AttachVolumeWithResponse(ctx, project, volume_id, body, {editor});
      });
  const auto* got = common::Record(t.client, answer, &gen::AttachVolumeResponse::JSON202, "Attach volume", diags);
  if (!got) return {};
  // Set ahead of the wait: if the wait fails, the tracked attachment already has its id.
  model.Id = types::StringValue::Known(instance_id + "/" + volume_id);
  // The volume read once a second, for at most 5 minutes, until it is
  // attached (the description's wait).
  auto attached =
      resource_compute_volume_attachment::AwaitAttached(t, ctx, project, volume_id, velmoraclient::waits::kVolumeAttachment);
  if (!attached) {
    // The platform took the attach: the attachment stays tracked (tainted),
    // so that the next apply detaches it before trying again.
    return {.object = *got, .error = attached.error().Text()};
  }
  // The wait is given no instance, so it cannot tell whose attachment it saw. The holder is
  // compared here, before the mode is copied.
  const std::string attached_to = attached->AttachedTo.value_or("");
  if (attached_to != instance_id) {
    diags.AddError("Attach volume", fmt::format("volume reached state=in-use but attached_to={} (want {})",
                                                base::Quote(attached_to), base::Quote(instance_id)));
    return {};
  }
  // The platform's mode wins over the planned one. With no mode in the answer, a planned "rwx"
  // stays, and only a mode still unknown becomes "rw".
  if (attached->AttachmentMode) {
    model.Mode = types::StringValue::Known(attached->AttachmentMode->Value());
  } else if (!types::Known(model.Mode)) {
    model.Mode = types::StringValue::Known("rw");
  }
  return {.object = std::move(*attached)};
}

base::Result<gen::DetachVolumeResponse> detachVolume(const common::frameTools& t, const base::Context& ctx,
                                                     const volumeAttachmentModel& model) {
  const std::string project = model.ProjectId.ValueString();
  const std::string volume_id = model.VolumeId.ValueString();
  auto answer = t.client.images->DetachVolumeWithResponse(ctx, project, volume_id);
  // The failed call is tested first because it has no answer to look into. After a 404 there is no
  // volume to wait for, so the answer is passed on as it is.
  if (!answer || answer->StatusCode() == 404) return answer;
  if (!answer->JSON202) {
    const std::string error = t.client.HTTPError(answer->StatusCode(), answer->Body).Text();
    return base::Fail(detachRefusedDetail(answer->StatusCode(), error, model.InstanceId.ValueString()));
  }
  // A 202 only says that the detach was accepted. Without this wait the delete would report
  // success while the volume is still being detached.
  if (auto detached = resource_compute_volume_attachment::AwaitAvailable(t, ctx, project, volume_id,
                                                                         velmoraclient::waits::kVolumeAttachment);
      !detached) {
    return std::unexpected(std::move(detached.error()));
  }
  return answer;
}

// The splitting is ImportPairAs's work; the options name the attributes and supply the texts. With
// sets_id the id becomes the pair alone, so "p-b/i-1/vol-1" is stored as "i-1/vol-1", the form
// attachmentFound builds.
void importVolumeAttachment(const base::Context&, const tf::resource::ImportStateRequest& req,
                            tf::resource::ImportStateResponse& resp, std::string_view default_project) {
  common::ImportPairAs(
      req, resp,
      {.first = "instance_id",
       .second = "volume_id",
       .expected = "expected `<instance_id>/<volume_id>`, got ",
       .separator = '/',
       .summary = "Import volume attachment",
       .quoted = true,
       .sets_id = true,
       .project = "project_id",
       .no_project = "the provider has no default project, and `<instance_id>/<volume_id>` names none: import by "
                     "`<project_id>/<instance_id>/<volume_id>`, or set `project` on the provider block (or "
                     "VELMORA_PROJECT) to the project of the volume."},
      default_project);
}

}  // namespace storage
