#include "internal/resources/storage/volume_attachment.h"

#include <fmt/format.h>

#include "api/gen/images.api.gen.h"
#include "base/text.h"
#include "codegen/generated/resource_compute_volume_attachment_api.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/storage/storage.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay_create.h"

namespace storage {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

namespace {

constexpr std::string_view kHotUnplugAdvice =
    "There is no hot-unplug, so the instance must be stopped first: set desired_state = \"stopped\" on ";

}  // namespace

std::string detachRefusedDetail(int status, const std::string& http_error, std::string_view instance_id) {
  if (status != 409 || http_error.find("HOT_PLUG_NOT_SUPPORTED") == std::string::npos) return http_error;
  return std::string(kHotUnplugAdvice) + std::string(instance_id) + ", apply, then run this again.\n\n" + http_error;
}

base::Result<gen::Volume> volumeAttachmentResource::pollUntil(const base::Context& ctx, std::string_view project,
                                                              std::string_view volume_id,
                                                              std::string_view target) const {
  velmoraclient::PollOptions options = velmoraclient::waits::kVolumeAttachment;
  options.ID = std::string(volume_id);
  options.Target = std::string(target);
  return velmoraclient::Poll(
      ctx,
      [&](const base::Context& c) -> base::Result<std::optional<gen::Volume>> {
        auto got = client->images->GetVolumeWithResponse(c, project, volume_id);
        if (!got) return std::unexpected(got.error());
        if (got->JSON200) return std::optional<gen::Volume>(*got->JSON200);
        return std::optional<gen::Volume>();
      },
      [&](const gen::Volume& v) {
        velmoraclient::PollVerdict verdict;
        verdict.State = v.State.Value();
        verdict.Done = verdict.State == target;
        verdict.Failed = verdict.State == gen::VolumeState::kError;
        if (verdict.Failed) verdict.FailureReason = "volume entered `error` state";
        return verdict;
      },
      options, *clock_);
}

void volumeAttachmentResource::Create(const base::Context& ctx, const resource::CreateRequest& req,
                                      resource::CreateResponse& resp) {
  volumeAttachmentModel model;
  resp.diagnostics.Append(req.plan.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  attach(ctx, model, resp);
}

void volumeAttachmentResource::attach(const base::Context& ctx, volumeAttachmentModel& model,
                                      resource::CreateResponse& resp) {
  auto& diags = resp.diagnostics;
  const std::string project = model.ProjectId.ValueString();
  const std::string volume_id = model.VolumeId.ValueString();
  const std::string instance_id = model.InstanceId.ValueString();
  gen::AttachVolumeRequest body;
  body.InstanceId = instance_id;
  if (types::Known(model.Mode)) body.Mode = gen::AttachVolumeRequestMode(model.Mode.ValueString());
  const IdempotencyInputs key = resource_compute_volume_attachment::CreateKey(model);
  // The key covers the volume's update time as it is now: an attach of the
  // same volume to the same instance after a detach is a new request, not
  // the first attach's answer replayed with nothing done.
  auto answer = velmoraclient::SendAtUpdateTime(
      {.what = "velmora_volume_attachment create", .scope = key.scope, .fingerprint = key.fingerprint}, logger_,
      [&] { return client->images->GetVolumeWithResponse(ctx, project, volume_id); },
      [&](const auto& r) { return client->HTTPError(r.StatusCode(), r.Body).Text(); },
      [&](const gen::RequestEditorFn& editor) {
        return client->images->AttachVolumeWithResponse(ctx, project, volume_id, body, {editor});
      });
  const auto* got = common::Record(*client, answer, &gen::AttachVolumeResponse::JSON202, "Attach volume", diags);
  if (!got) return;
  model.Id = types::StringValue::Known(instance_id + "/" + volume_id);
  auto attached = pollUntil(ctx, project, volume_id, gen::VolumeState::kAttached);
  if (!attached) {
    // The platform took the attach: the attachment stays tracked (tainted),
    // so that the next apply detaches it before trying again.
    common::NullUnknowns(model);
    diags.Append(resp.state.Set(model));
    diags.AddError("Attach volume", attached.error().Text());
    return;
  }
  const std::string attached_to = attached->AttachedTo.value_or("");
  if (attached_to != instance_id) {
    diags.AddError("Attach volume", fmt::format("volume reached state=in-use but attached_to={} (want {})",
                                                base::Quote(attached_to), base::Quote(instance_id)));
    return;
  }
  if (attached->AttachmentMode) {
    model.Mode = types::StringValue::Known(attached->AttachmentMode->Value());
  } else if (!types::Known(model.Mode)) {
    model.Mode = types::StringValue::Known("rw");
  }
  diags.Append(resp.state.Set(model));
}

void volumeAttachmentResource::Read(const base::Context& ctx, const resource::ReadRequest& req,
                                    resource::ReadResponse& resp) {
  common::ReadListed<volumeAttachmentModel>(
      req, resp, client, "Read volume attachment",
      [](volumeAttachmentModel& model, const gen::Volume& v) {
        // Detached, or attached elsewhere: this attachment is gone.
        if (v.AttachedTo.value_or("") != model.InstanceId.ValueString()) return false;
        if (v.AttachmentMode) model.Mode = types::StringValue::Known(v.AttachmentMode->Value());
        model.Id = types::StringValue::Known(model.InstanceId.ValueString() + "/" + model.VolumeId.ValueString());
        return true;
      },
      [&](const volumeAttachmentModel& model) {
        return client->images->GetVolumeWithResponse(ctx, model.ProjectId.ValueString(),
                                                     model.VolumeId.ValueString());
      });
}

void volumeAttachmentResource::Delete(const base::Context& ctx, const resource::DeleteRequest& req,
                                      resource::DeleteResponse& resp) {
  volumeAttachmentModel model;
  resp.diagnostics.Append(req.state.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  const std::string project = model.ProjectId.ValueString();
  const std::string volume_id = model.VolumeId.ValueString();
  auto answer = client->images->DetachVolumeWithResponse(ctx, project, volume_id);
  if (!answer) {
    resp.diagnostics.AddError("Detach volume", answer.error().Text());
    return;
  }
  if (answer->StatusCode() == 404) return;
  if (!answer->JSON202) {
    const std::string error = client->HTTPError(answer->StatusCode(), answer->Body).Text();
    resp.diagnostics.AddError("Detach volume",
                              detachRefusedDetail(answer->StatusCode(), error, model.InstanceId.ValueString()));
    return;
  }
  if (auto detached = pollUntil(ctx, project, volume_id, gen::VolumeState::kAvailable); !detached) {
    resp.diagnostics.AddError("Detach volume", detached.error().Text());
  }
}

void volumeAttachmentShape::Import(const base::Context&, const resource::ImportStateRequest& req,
                                   resource::ImportStateResponse& resp, std::string_view default_project) {
  const std::string& id = req.id;
  const auto slash = id.find('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == id.size()) {
    resp.diagnostics.AddError("Import volume attachment",
                              fmt::format("expected `<instance_id>/<volume_id>`, got {}", base::Quote(id)));
    return;
  }
  // The identifier has no project part; the volume is read in the
  // provider's default project.
  const std::string project(default_project);
  if (project.empty()) {
    resp.diagnostics.AddError("Import volume attachment",
                              "the provider has no default project, and `<instance_id>/<volume_id>` names none: set "
                              "`project` on the provider block (or VELMORA_PROJECT) to the project of the volume.");
    return;
  }
  resp.diagnostics.Append(resp.state.SetAttribute(AttributePath().WithAttributeName("id"), types::StringValue::Known(id)));
  resp.diagnostics.Append(resp.state.SetAttribute(AttributePath().WithAttributeName("instance_id"),
                                                  types::StringValue::Known(id.substr(0, slash))));
  resp.diagnostics.Append(resp.state.SetAttribute(AttributePath().WithAttributeName("volume_id"),
                                                  types::StringValue::Known(id.substr(slash + 1))));
  resp.diagnostics.Append(resp.state.SetAttribute(AttributePath().WithAttributeName("project_id"),
                                                  types::StringValue::Known(project)));
}

std::unique_ptr<resource::Resource> NewVolumeAttachmentResource() {
  return std::make_unique<volumeAttachmentResource>();
}

}  // namespace storage
