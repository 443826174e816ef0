#include "internal/resources/storage/snapshot.h"

#include <fmt/format.h>

#include "api/gen/images.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/storage/storage.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay_create.h"

namespace storage {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_snapshot::SnapshotModel;
using velmoraclient::StringOrEmpty;

namespace {

constexpr std::string_view kSnapshotMarkdownDescription =
    "Manages a snapshot of a Velmora volume (SPEC-012 D-STO-9). Async — the resource blocks until the driver-side "
    "snapshot reaches `available`. Snapshot lifecycle is decoupled from the source volume: deleting the volume does "
    "not delete its snapshots.";

}  // namespace

IdempotencyInputs snapshotCreateIdempotency(const SnapshotModel& m) {
  const std::string name = StringOrEmpty(m.Name);
  const std::string volume = StringOrEmpty(m.SourceVolumeId);
  return {
      .scope = "velmora_compute_snapshot/" + StringOrEmpty(m.ProjectId) + "/" + volume + "/" + name,
      .fingerprint = velmoraclient::Fingerprint({name, volume}),
  };
}

IdempotencyInputs snapshotUpdateIdempotency(const SnapshotModel& m) {
  return {
      .scope = "velmora_compute_snapshot/update/" + StringOrEmpty(m.Id),
      .fingerprint = velmoraclient::Fingerprint(
          {StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description), common::TagsFingerprint(m.Tags)}),
  };
}

std::optional<std::string> snapStrPtr(const types::StringValue& value) { return common::OptionalString(value); }

void syncSnapshotState(const base::Context&, SnapshotModel& model, const gen::Snapshot& s,
                       tf::diag::Diagnostics& diags) {
  model.Id = types::StringValue::Known(s.Id);
  model.ProjectId = types::StringValue::Known(s.ProjectId);
  model.SourceVolumeId = types::StringValue::Known(s.SourceVolumeId);
  model.Name = types::StringValue::Known(s.Name);
  model.DisplayName = types::StringValue::Known(s.DisplayName);
  model.Description = common::StringKeepingEmpty(model.Description, s.Description);
  model.Tags = common::TagsKeepingEmpty(model.Tags, s.Tags, diags);
}

tf::schema::Schema snapshotSchema(const base::Context& ctx) {
  tf::schema::Schema s = resource_snapshot::SnapshotResourceSchema(ctx);
  s.markdown_description = std::string(kSnapshotMarkdownDescription);
  return s;
}

base::Result<gen::Snapshot> snapshotResource::pollUntilAvailable(const base::Context& ctx, std::string_view project,
                                                                 std::string_view id, bool* gone) const {
  velmoraclient::PollOptions options = velmoraclient::waits::kSnapshot;
  options.ID = std::string(id);
  return velmoraclient::Poll(
      ctx,
      [&](const base::Context& c) -> base::Result<std::optional<gen::Snapshot>> {
        auto got = client->images->GetSnapshotWithResponse(c, project, id);
        if (!got) return std::unexpected(got.error());
        if (gone != nullptr &&
            (got->StatusCode() == 404 || (got->JSON200 && velmoraclient::IsGoneState(got->JSON200->State.Value())))) {
          *gone = true;
          return std::unexpected(base::Error(fmt::format("snapshot {} is gone after its create", id)));
        }
        if (got->JSON200) return std::optional<gen::Snapshot>(*got->JSON200);
        return std::optional<gen::Snapshot>();
      },
      [](const gen::Snapshot& s) {
        velmoraclient::PollVerdict verdict;
        verdict.State = s.State.Value();
        verdict.Done = verdict.State == "available";
        verdict.Failed = verdict.State == "error";
        if (verdict.Failed) verdict.FailureReason = "entered `error` state";
        return verdict;
      },
      options, *clock_);
}

void snapshotResource::Create(const base::Context& ctx, const resource::CreateRequest& req,
                              resource::CreateResponse& resp) {
  SnapshotModel model;
  resp.diagnostics.Append(req.plan.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  createSnapshot(ctx, model, resp);
}

void snapshotResource::createSnapshot(const base::Context& ctx, SnapshotModel& model,
                                      resource::CreateResponse& resp) {
  auto& diags = resp.diagnostics;
  const IdempotencyInputs key = snapshotCreateIdempotency(model);
  gen::CreateSnapshotRequest body;
  body.Name = model.Name.ValueString();
  body.SourceVolumeId = model.SourceVolumeId.ValueString();
  body.DisplayName = snapStrPtr(model.DisplayName);
  body.Description = snapStrPtr(model.Description);
  body.Tags = common::TagsFromModel(model.Tags, diags);
  if (diags.HasError()) return;
  const std::string project = model.ProjectId.ValueString();
  // A snapshot that reads as gone right after its create was an earlier
  // create's answer, replayed for the same key: it is sent once more under
  // a fresh key.
  auto got = velmoraclient::SendCreate<gen::Snapshot>(
      {.what = "velmora_compute_snapshot create", .scope = key.scope, .fingerprint = key.fingerprint}, logger_,
      [&](const gen::RequestEditorFn& editor) -> base::Result<std::string> {
        auto answer = velmoraclient::SendReadable(
            [&] { return client->images->CreateSnapshotWithResponse(ctx, project, body, {editor}); },
            [](const auto& a) { return a.StatusCode() == 202 && !a.JSON202; });
        if (!answer) return std::unexpected(answer.error());
        if (!answer->JSON202) return base::Fail(client->HTTPError(answer->StatusCode(), answer->Body).Text());
        return answer->JSON202->Id;
      },
      [&](const std::string& id, velmoraclient::CreateOutcome<gen::Snapshot>& out) {
        auto available = pollUntilAvailable(ctx, project, id, &out.gone);
        if (available) {
          out.object = std::move(*available);
        } else {
          out.error = available.error().Text();
        }
      });
  if (!got.id) {
    diags.AddError("Create snapshot", got.error);
    return;
  }
  model.Id = types::StringValue::Known(*got.id);
  if (got.object) syncSnapshotState(ctx, model, *got.object, diags);
  if (!got.object || diags.HasError()) {
    // The snapshot exists: it stays tracked (tainted).
    common::NullUnknowns(model);
    diags.Append(resp.state.Set(model));
    if (!got.object) diags.AddError("Create snapshot", got.error);
    return;
  }
  diags.Append(resp.state.Set(model));
}

void snapshotResource::Update(const base::Context& ctx, const resource::UpdateRequest& req,
                              resource::UpdateResponse& resp) {
  SnapshotModel model;
  resp.diagnostics.Append(req.plan.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  updateSnapshot(ctx, model, resp);
}

void snapshotResource::updateSnapshot(const base::Context& ctx, SnapshotModel& model,
                                      resource::UpdateResponse& resp) {
  auto& diags = resp.diagnostics;
  gen::UpdateSnapshotRequest body;
  body.Description = snapStrPtr(model.Description);
  body.DisplayName = snapStrPtr(model.DisplayName);
  body.Tags = common::TagsFromModel(model.Tags, diags);
  if (diags.HasError()) return;
  const IdempotencyInputs key = snapshotUpdateIdempotency(model);
  const std::string project = model.ProjectId.ValueString();
  const std::string id = model.Id.ValueString();
  // The key covers the snapshot's update time as it is now, so that a
  // change made once before (A to B, back to A, then B again) is a new
  // request and never gets the earlier answer replayed.
  auto answer = velmoraclient::SendAtUpdateTime(
      {.what = "velmora_compute_snapshot update", .scope = key.scope, .fingerprint = key.fingerprint}, logger_,
      [&] { return client->images->GetSnapshotWithResponse(ctx, project, id); },
      [&](const auto& r) { return client->HTTPError(r.StatusCode(), r.Body).Text(); },
      [&](const gen::RequestEditorFn& editor) {
        return client->images->UpdateSnapshotWithResponse(ctx, project, id, body, {editor});
      });
  const auto* got = common::Record(*client, answer, "Update snapshot", diags);
  if (!got) return;
  syncSnapshotState(ctx, model, *got, diags);
  if (diags.HasError()) return;
  diags.Append(resp.state.Set(model));
}

void snapshotResource::Delete(const base::Context& ctx, const resource::DeleteRequest& req,
                              resource::DeleteResponse& resp) {
  SnapshotModel model;
  resp.diagnostics.Append(req.state.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  const std::string project = model.ProjectId.ValueString();
  const std::string id = model.Id.ValueString();
  auto answer = client->images->DeleteSnapshotWithResponse(ctx, project, id);
  if (!answer) {
    resp.diagnostics.AddError("Delete snapshot", answer.error().Text());
    return;
  }
  if (answer->StatusCode() == 404) return;
  if (!answer->JSON202) {
    resp.diagnostics.AddError("Delete snapshot", client->HTTPError(answer->StatusCode(), answer->Body).Text());
    return;
  }
  velmoraclient::PollOptions options{std::chrono::seconds(1), std::chrono::seconds(120), "snapshot", id, ""};
  auto gone = velmoraclient::PollUntilGone(
      ctx,
      [&](const base::Context& c) -> base::Result<int> {
        auto got = client->images->GetSnapshotWithResponse(c, project, id);
        if (!got) return std::unexpected(got.error());
        return got->StatusCode() == 404 ? velmoraclient::kGone : 0;
      },
      options, *clock_);
  if (!gone) resp.diagnostics.AddError("Delete snapshot", gone.error().Text());
}

std::unique_ptr<resource::Resource> NewSnapshotResource() { return std::make_unique<snapshotResource>(); }

}  // namespace storage
