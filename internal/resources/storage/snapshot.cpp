/*
 * Creates and updates volume snapshots under idempotency keys built from the model's values. A
 * create sends its body, then polls the new snapshot until it is available, failed or gone; the
 * outcome goes back to the shared create helper, which decides on a second send. An update first
 * reads the snapshot, because its update time becomes part of the key, and then sends the change.
 * Both stop before any request when the model does not convert.
 */
#include "internal/resources/storage/snapshot.h"

#include "api/gen/images.api.gen.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/storage/storage.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/replay_create.h"

namespace storage {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_compute_snapshot::ComputeSnapshotModel;
using velmoraclient::StringOrEmpty;

// Unset values count as empty strings, so a partly filled model still gives a key. Project "p-a",
// volume "vol-1" and name "nightly" give a scope ending in "/p-a/vol-1/nightly" and the
// fingerprint "nightly|vol-1".
IdempotencyInputs snapshotCreateIdempotency(const ComputeSnapshotModel& m) {
  const std::string name = StringOrEmpty(m.Name);
  const std::string volume = StringOrEmpty(m.SourceVolumeId);
  return {
      .scope = "velmora_compute_snapshot/" + StringOrEmpty(m.ProjectId) + "/" + volume + "/" + name,
      .fingerprint = velmoraclient::Fingerprint({name, volume}),
  };
}

// The id in the scope names the snapshot, so the fingerprint holds just the values an update can
// change. "Nightly", no description and the tag k=v give Nightly||{"k":"v"}.
IdempotencyInputs snapshotUpdateIdempotency(const ComputeSnapshotModel& m) {
  return {
      .scope = "velmora_compute_snapshot/update/" + StringOrEmpty(m.Id),
      .fingerprint = velmoraclient::Fingerprint(
          {StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description), common::TagsFingerprint(m.Tags)}),
  };
}

namespace {

// Reads the snapshot until it is "available": nullopt once it reads 404 or
// a gone state.
common::Settled<gen::Snapshot> waitAvailable(const common::frameTools& t, const base::Context& ctx,
                                             const std::string& project, const std::string& id) {
  // A copy of the shared settings, so that setting the id does not touch them.
  velmoraclient::PollOptions options = velmoraclient::waits::kSnapshot;
  options.ID = id;
  // Poll reports a vanished snapshot and a failed read alike, as an error; this flag, set inside
  // the read, tells them apart afterwards.
  bool gone = false;
  auto available = velmoraclient::Poll(
      ctx,
      [&](const base::Context& c) -> base::Result<std::optional<gen::Snapshot>> {
        auto got = t.client.images->GetSnapshotWithResponse(c, project, id);
        if (!got) return std::unexpected(got.error());
        if (got->StatusCode() == 404 || (got->JSON200 && velmoraclient::IsGoneState(got->JSON200->State.Value()))) {
          gone = true;
          // The error serves to leave the poll; its text is dropped, because the flag is looked at
          // before the error.
          return std::unexpected(base::Error("snapshot " + id + " is gone"));
        }
        if (got->JSON200) return std::optional<gen::Snapshot>(*got->JSON200);
        // An answer that is neither a 404 nor a parsed snapshot, such as a 500, gives an empty
        // optional: there is no state to judge, and it does not count as gone.
        return std::optional<gen::Snapshot>();
      },
      [](const gen::Snapshot& s) {
        // A state other than "available" or "error", such as "creating", leaves Done and Failed
        // both false, so the snapshot is not settled yet.
        velmoraclient::PollVerdict verdict;
        verdict.State = s.State.Value();
        verdict.Done = verdict.State == "available";
        verdict.Failed = verdict.State == "error";
        if (verdict.Failed) verdict.FailureReason = "entered `error` state";
        return verdict;
      },
      options, t.clock);
  // Has to come before the error check: a gone snapshot also leaves an error in available and
  // would otherwise be returned as a failure instead of as nullopt.
  if (gone) return std::optional<gen::Snapshot>();
  if (!available) return std::unexpected(std::move(available.error()));
  return std::optional<gen::Snapshot>(std::move(*available));
}

}  // namespace

common::CreatedObject<gen::Snapshot> snapshotShape::Create(const common::frameTools& t, const base::Context& ctx,
                                                           Model& model, tf::diag::Diagnostics& diags) {
  const gen::CreateSnapshotRequest body = resource_compute_snapshot::CreateBody(model, diags);
  // Nothing has been sent yet, so an empty object is returned and the reason is in diags.
  if (diags.HasError()) return {};
  const std::string project = model.ProjectId.ValueString();
  // A snapshot that reads as gone right after its create was an earlier
  // create's answer, replayed for the same key: it is sent once more under
  // a fresh key.
  return common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_compute_snapshot create",
       .key = snapshotCreateIdempotency(model),
       .noun = "snapshot",
       .status = 202,
       .gone = "snapshot {id} is gone after its create",
       .settle_failed = "",
       .gone_answer = common::GoneAnswer::kTracked},
      [&](const gen::RequestEditorFn& editor) {
        // The key travels in the editor, not in the body, so a second send repeats the same body
        // under whatever key its own editor carries.
        return t.client.images->CreateSnapshotWithResponse(ctx, project, body, {editor});
      },
      &gen::CreateSnapshotResponse::JSON202,
      [&](const gen::Snapshot& made) { return waitAvailable(t, ctx, project, made.Id); });
}

// The prior state is not used: body and key both come from the plan, which therefore has to carry
// the id and the project.
base::Result<gen::UpdateSnapshotResponse> snapshotShape::Update(const common::frameTools& t,
                                                                const base::Context& ctx, const Model& plan,
                                                                const Model&, tf::diag::Diagnostics& diags) {
  const gen::UpdateSnapshotRequest body = resource_compute_snapshot::UpdateBody(plan, diags);
  if (diags.HasError()) return base::Fail("the snapshot's tags do not convert");
  const IdempotencyInputs key = snapshotUpdateIdempotency(plan);
  const std::string project = plan.ProjectId.ValueString();
  const std::string id = plan.Id.ValueString();
  // The key covers the snapshot's update time as it is now, so that a
  // change made once before (A to B, back to A, then B again) is a new
  // request and never gets the earlier answer replayed.
  return velmoraclient::SendAtUpdateTime(
      {.what = "velmora_compute_snapshot update", .scope = key.scope, .fingerprint = key.fingerprint}, t.logger,
      [&] { return t.client.images->GetSnapshotWithResponse(ctx, project, id); },
      [&](const auto& r) { return t.client.HTTPError(r.StatusCode(), r.Body).Text(); },
      [&](const gen::RequestEditorFn& editor) {
        // Runs after the read above it, with an editor that carries the finished key.
        return t.client.images->UpdateSnapshotWithResponse(ctx, project, id, body, {editor});
      });
}

std::unique_ptr<resource::Resource> NewSnapshotResource() { return std::make_unique<snapshotResource>(); }

}  // namespace storage
