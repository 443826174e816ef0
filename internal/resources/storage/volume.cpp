#include "internal/resources/storage/volume.h"

#include <fmt/format.h>

#include "api/gen/images.api.gen.h"
#include "base/text.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/volume_size.h"
#include "internal/resources/storage/storage.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay_create.h"

namespace storage {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_volume::VolumeModel;
using velmoraclient::Int64OrZero;
using velmoraclient::StringOrEmpty;

namespace {

constexpr std::string_view kVolumeMarkdownDescription =
    "Manages a block volume in a Velmora project (SPEC-012 D-STO-3). Create/delete are async — the resource blocks "
    "until the volume reaches `available` (create) or is gone (delete). A larger `size_bytes` grows the volume in "
    "place (the resource waits for the resize to finish); a volume never shrinks, so a smaller size is refused at "
    "plan time.";

}  // namespace

IdempotencyInputs volumeCreateIdempotency(const VolumeModel& m) {
  const std::string name = StringOrEmpty(m.Name);
  return {
      .scope = "velmora_volume/" + StringOrEmpty(m.ProjectId) + "/" + name,
      .fingerprint = velmoraclient::Fingerprint(
          {name, Int64OrZero(m.SizeBytes), StringOrEmpty(m.StorageClass), StringOrEmpty(m.AvailabilityZone)}),
  };
}

IdempotencyInputs volumeUpdateIdempotency(const VolumeModel& m) {
  return {
      .scope = "velmora_volume/update/" + StringOrEmpty(m.ProjectId) + "/" + StringOrEmpty(m.Id),
      .fingerprint = velmoraclient::Fingerprint({StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description),
                                                 Int64OrZero(m.IopsLimit), Int64OrZero(m.ThroughputLimitMbps),
                                                 common::TagsFingerprint(m.Tags)}),
  };
}

gen::CreateVolumeRequest volumeCreateBody(const VolumeModel& plan, tf::diag::Diagnostics& diags) {
  gen::CreateVolumeRequest body;
  body.Name = plan.Name.ValueString();
  body.SizeBytes = plan.SizeBytes.ValueInt64();
  body.StorageClass = plan.StorageClass.ValueString();
  body.DisplayName = common::OptionalString(plan.DisplayName);
  body.Description = common::OptionalString(plan.Description);
  body.AvailabilityZone = common::OptionalString(plan.AvailabilityZone);
  body.IopsLimit = common::OptionalInt64(plan.IopsLimit);
  body.ThroughputLimitMbps = common::OptionalInt64(plan.ThroughputLimitMbps);
  body.Tags = common::TagsFromModel(plan.Tags, diags);
  return body;
}

gen::UpdateVolumeRequest volumeUpdateBody(const VolumeModel& plan, tf::diag::Diagnostics& diags) {
  gen::UpdateVolumeRequest body;
  body.DisplayName = common::OptionalString(plan.DisplayName);
  body.Description = common::OptionalString(plan.Description);
  body.IopsLimit = common::OptionalInt64(plan.IopsLimit);
  body.ThroughputLimitMbps = common::OptionalInt64(plan.ThroughputLimitMbps);
  body.Tags = common::TagsFromModel(plan.Tags, diags);
  return body;
}

void syncVolumeState(const base::Context&, VolumeModel& model, const gen::Volume& v, tf::diag::Diagnostics& diags) {
  model.Id = types::StringValue::Known(v.Id);
  model.ProjectId = types::StringValue::Known(v.ProjectId);
  model.Name = types::StringValue::Known(v.Name);
  model.DisplayName = types::StringValue::Known(v.DisplayName);
  model.Description = common::StringKeepingEmpty(model.Description, v.Description);
  model.SizeBytes = types::Int64Value::Known(v.SizeBytes);
  model.StorageClass = types::StringValue::Known(v.StorageClass);
  model.IopsLimit = common::NullableInt64(v.IopsLimit);
  model.ThroughputLimitMbps = common::NullableInt64(v.ThroughputLimitMbps);
  model.Driver = v.Driver ? types::StringValue::Known(v.Driver->Value()) : types::StringValue();
  model.Pool = common::NullableString(v.Pool);
  model.Region = types::StringValue::Known(v.Region);
  model.AvailabilityZone = types::StringValue::Known(v.AvailabilityZone);
  model.Arn = common::NullableString(v.Arn);
  model.StateReason = common::NullableString(v.StateReason);
  model.Tags = common::TagsKeepingEmpty(model.Tags, v.Tags, diags);
}

tf::schema::Schema volumeSchema(const base::Context& ctx) {
  tf::schema::Schema s = resource_volume::VolumeResourceSchema(ctx);
  s.markdown_description = std::string(kVolumeMarkdownDescription);
  if (auto it = s.attributes.find("size_bytes"); it != s.attributes.end()) {
    it->second.options.plan_modifiers.push_back(common::VolumeNeverShrinks(
        {.attribute = "size_bytes",
         .summary = "Volume cannot shrink",
         .remedy = "to get a smaller volume, replace it (terraform apply -replace=...)",
         .description = "A volume never shrinks: a smaller size is refused."}));
  }
  return s;
}

base::Result<gen::Volume> volumeResource::pollUntilStable(const base::Context& ctx, std::string_view project,
                                                          std::string_view id,
                                                          const std::set<std::string, std::less<>>& wanted,
                                                          std::optional<gen::Volume>* last_seen, bool* gone) const {
  const auto deadline = clock_->Now() + kVolumeWaitTimeout;
  std::string last_state;
  while (clock_->Now() < deadline) {
    auto got = client->images->GetVolumeWithResponse(ctx, project, id);
    if (!got) return std::unexpected(got.error());
    if (gone != nullptr &&
        (got->StatusCode() == 404 || (got->JSON200 && velmoraclient::IsGoneState(got->JSON200->State.Value())))) {
      *gone = true;
      return std::unexpected(base::Error(fmt::format("volume {} is gone after its create", id)));
    }
    if (got->JSON200) {
      const gen::Volume& volume = *got->JSON200;
      if (last_seen != nullptr) *last_seen = volume;
      last_state = volume.State.Value();
      if (wanted.contains(last_state)) return volume;
      if (last_state == gen::VolumeState::kError) {
        return std::unexpected(base::Error("volume entered `error` state during create reconciliation"));
      }
    }
    if (auto slept = clock_->SleepFor(ctx, kVolumeWaitInterval); !slept) return std::unexpected(slept.error());
  }
  return std::unexpected(base::Error(fmt::format("volume {} never reached a stable state (last seen: {}) within {}",
                                                 id, last_state, base::FormatDuration(kVolumeWaitTimeout))));
}

void volumeResource::Create(const base::Context& ctx, const resource::CreateRequest& req,
                            resource::CreateResponse& resp) {
  VolumeModel model;
  resp.diagnostics.Append(req.plan.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  createVolume(ctx, model, resp);
}

volumeResource::created volumeResource::createOnce(const base::Context& ctx, const std::string& project,
                                                   const gen::CreateVolumeRequest& body,
                                                   const gen::RequestEditorFn& editor) const {
  created out;
  auto answer = client->images->CreateVolumeWithResponse(ctx, project, body, {editor});
  // An answer that came but cannot be read: the same request under the same
  // key gets the answer the platform kept, and makes nothing more.
  if (!answer ? velmoraclient::UnreadableAnswer(answer.error()) : answer->StatusCode() == 202 && !answer->JSON202) {
    answer = client->images->CreateVolumeWithResponse(ctx, project, body, {editor});
  }
  if (!answer) {
    out.error = answer.error().Text();
    return out;
  }
  if (!answer->JSON202) {
    out.error = client->HTTPError(answer->StatusCode(), answer->Body).Text();
    return out;
  }
  out.id = answer->JSON202->Id;
  auto stable = pollUntilStable(ctx, project, *out.id,
                                {std::string(gen::VolumeState::kAvailable), std::string(gen::VolumeState::kAttached)},
                                &out.last_seen, &out.gone);
  if (stable) {
    out.stable = std::move(*stable);
  } else {
    out.error = stable.error().Text();
  }
  return out;
}

void volumeResource::createVolume(const base::Context& ctx, VolumeModel& model, resource::CreateResponse& resp) {
  auto& diags = resp.diagnostics;
  const IdempotencyInputs key = volumeCreateIdempotency(model);
  gen::CreateVolumeRequest body = volumeCreateBody(model, diags);
  if (diags.HasError()) return;
  const std::string project = model.ProjectId.ValueString();
  // A volume that reads as gone right after its create was an earlier
  // create's answer, replayed for the same key: the core sends the create
  // once more under a fresh key.
  created got = velmoraclient::SendIdempotent(
      {.what = "velmora_volume create", .scope = key.scope, .fingerprint = key.fingerprint, .revision = {}}, logger_,
      [&](const gen::RequestEditorFn& editor) { return createOnce(ctx, project, body, editor); },
      [](const created& c) { return c.gone ? velmoraclient::Answer::kStale : velmoraclient::Answer::kFresh; });
  if (!got.id) {
    diags.AddError("Create volume", got.error);
    return;
  }
  model.Id = types::StringValue::Known(*got.id);
  if (!got.stable) {
    // The volume exists: it stays tracked (tainted) with what was last read.
    tf::diag::Diagnostics ignored;
    if (got.last_seen) syncVolumeState(ctx, model, *got.last_seen, ignored);
    common::NullUnknowns(model);
    diags.Append(resp.state.Set(model));
    diags.AddError("Create volume", got.error);
    return;
  }
  syncVolumeState(ctx, model, *got.stable, diags);
  if (diags.HasError()) {
    common::NullUnknowns(model);
    diags.Append(resp.state.Set(model));
    return;
  }
  diags.Append(resp.state.Set(model));
}

void volumeResource::growVolume(const base::Context& ctx, const VolumeModel& plan, const VolumeModel& prior,
                                tf::diag::Diagnostics& diags) const {
  if (!types::Known(plan.SizeBytes) || !types::Known(prior.SizeBytes)) return;
  const std::int64_t target = plan.SizeBytes.ValueInt64();
  if (target <= prior.SizeBytes.ValueInt64()) return;
  const std::string project = plan.ProjectId.ValueString();
  const std::string id = plan.Id.ValueString();
  auto resized = client->images->ResizeVolumeWithResponse(ctx, project, id, gen::ResizeVolumeRequest{target});
  if (!resized) {
    diags.AddError("Resize volume", resized.error().Text());
    return;
  }
  if (!resized->JSON202) {
    diags.AddError("Resize volume",
                   fmt::format("volume {}: {}", id, client->HTTPError(resized->StatusCode(), resized->Body).Text()));
    return;
  }
  if (auto grown = common::waitVolumeGrown(ctx, *client, *clock_, project, id, target); !grown) {
    diags.AddError("Resize volume", grown.error().Text());
  }
}

void volumeResource::Update(const base::Context& ctx, const resource::UpdateRequest& req,
                            resource::UpdateResponse& resp) {
  VolumeModel plan;
  VolumeModel prior;
  resp.diagnostics.Append(req.plan.Get(plan));
  resp.diagnostics.Append(req.state.Get(prior));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  growVolume(ctx, plan, prior, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  updateVolume(ctx, plan, resp);
}

void volumeResource::updateVolume(const base::Context& ctx, VolumeModel& model, resource::UpdateResponse& resp) {
  auto& diags = resp.diagnostics;
  gen::UpdateVolumeRequest body = volumeUpdateBody(model, diags);
  if (diags.HasError()) return;
  const IdempotencyInputs key = volumeUpdateIdempotency(model);
  const std::string project = model.ProjectId.ValueString();
  const std::string id = model.Id.ValueString();
  // The key covers the volume's update time as it is now, so that a change
  // made once before (A to B, back to A, then B again) is a new request and
  // never gets the earlier answer replayed.
  auto answer = velmoraclient::SendAtUpdateTime(
      {.what = "velmora_volume update", .scope = key.scope, .fingerprint = key.fingerprint}, logger_,
      [&] { return client->images->GetVolumeWithResponse(ctx, project, id); },
      [&](const auto& r) { return client->HTTPError(r.StatusCode(), r.Body).Text(); },
      [&](const gen::RequestEditorFn& editor) {
        return client->images->UpdateVolumeWithResponse(ctx, project, id, body, {editor});
      });
  const auto* got = common::Record(*client, answer, "Update volume", diags);
  if (!got) return;
  syncVolumeState(ctx, model, *got, diags);
  if (diags.HasError()) return;
  diags.Append(resp.state.Set(model));
}

void volumeResource::Delete(const base::Context& ctx, const resource::DeleteRequest& req,
                            resource::DeleteResponse& resp) {
  auto& diags = resp.diagnostics;
  VolumeModel model;
  diags.Append(req.state.Get(model));
  if (diags.HasError() || !velmoraclient::RequireClient(client, diags)) return;
  const std::string project = model.ProjectId.ValueString();
  const std::string id = model.Id.ValueString();
  auto answer = client->images->DeleteVolumeWithResponse(ctx, project, id);
  if (!answer) {
    diags.AddError("Delete volume", answer.error().Text());
    return;
  }
  if (answer->StatusCode() == 404) return;
  if (!answer->JSON202) {
    diags.AddError("Delete volume", client->HTTPError(answer->StatusCode(), answer->Body).Text());
    return;
  }
  const auto deadline = clock_->Now() + kVolumeWaitTimeout;
  for (;;) {
    if (!(clock_->Now() < deadline)) {
      diags.AddError("Delete volume", fmt::format("volume {} did not reach `deleted` within {}", id,
                                                  base::FormatDuration(kVolumeWaitTimeout)));
      return;
    }
    if (auto slept = clock_->SleepFor(ctx, kVolumeWaitInterval); !slept) {
      diags.AddError("Delete volume", slept.error().Text());
      return;
    }
    auto got = client->images->GetVolumeWithResponse(ctx, project, id);
    if (!got) {
      diags.AddError("Delete volume (poll)", got.error().Text());
      return;
    }
    if (got->StatusCode() == 404) return;
  }
}

std::unique_ptr<resource::Resource> NewVolumeResource() { return std::make_unique<volumeResource>(); }

}  // namespace storage
