#include "internal/resources/storage/image.h"

#include <vector>

#include <fmt/format.h>

#include "api/gen/images.api.gen.h"
#include "base/text.h"
#include "codegen/generated/resource_compute_image_from_snapshot_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"
#include "internal/resources/storage/storage.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/replay_create.h"

namespace storage {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_compute_image_from_snapshot::ClassCopiesType;
using resource_compute_image_from_snapshot::ClassCopiesValue;
using resource_compute_image_from_snapshot::ComputeImageFromSnapshotModel;
using velmoraclient::StringOrEmpty;

namespace {

types::ListValue ClassCopiesOf(const std::optional<gen::List<gen::ImageClassCopy>>& copies,
                               tf::diag::Diagnostics& diags) {
  if (!copies) return types::ListValue::Null(ClassCopiesType());
  std::vector<types::AnyValue> elements;
  for (const gen::ImageClassCopy& c : *copies) {
    elements.emplace_back(resource_compute_image_from_snapshot::NewClassCopiesValue(
        ClassCopiesValue::AttributeTypes(),
        {{"copied_bytes", common::NullableInt64(c.CopiedBytes)},
         {"message", common::NullableString(c.Message)},
         {"node_id", common::NullableString(c.NodeId)},
         {"sha256", common::NullableString(c.Sha256)},
         {"size_bytes", common::NullableInt64(c.SizeBytes)},
         {"source_class", common::NullableString(c.SourceClass)},
         {"state", types::StringValue::Known(c.State.Value())},
         {"storage_class", types::StringValue::Known(c.StorageClass)},
         {"updated_at", types::StringValue::Known(gen::FormatTime(c.UpdatedAt))}},
        diags));
  }
  return types::ListValue::New(ClassCopiesType(), std::move(elements), diags);
}

}  // namespace

IdempotencyInputs imageFromSnapshotCreateIdempotency(const ComputeImageFromSnapshotModel& m) {
  const std::string name = StringOrEmpty(m.Name);
  const std::string snapshot = StringOrEmpty(m.SourceSnapshotId);
  return {
      .scope = "velmora_compute_image_from_snapshot/" + StringOrEmpty(m.ProjectId) + "/" + snapshot + "/" + name,
      .fingerprint = velmoraclient::Fingerprint({name, snapshot, StringOrEmpty(m.Architecture)}),
  };
}

IdempotencyInputs imageFromSnapshotUpdateIdempotency(const ComputeImageFromSnapshotModel& m) {
  return {
      .scope = "velmora_compute_image_from_snapshot/update/" + StringOrEmpty(m.Id),
      .fingerprint = velmoraclient::Fingerprint({StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description),
                                                 StringOrEmpty(m.OsFamily), StringOrEmpty(m.OsDistribution),
                                                 StringOrEmpty(m.OsVersion), common::TagsFingerprint(m.Tags)}),
  };
}

void syncImageState(ComputeImageFromSnapshotModel& m, const gen::Image& image, tf::diag::Diagnostics& diags) {
  resource_compute_image_from_snapshot::Sync(m, image, diags);
  if (image.SourceSnapshotId) m.SourceSnapshotId = types::StringValue::Known(*image.SourceSnapshotId);
  m.ClassCopies = ClassCopiesOf(image.ClassCopies, diags);
}

namespace {

// Reads the image until it is "active": nullopt once it reads 404 or a gone
// state.
common::Settled<gen::Image> waitActive(const common::frameTools& t, const base::Context& ctx,
                                       const std::string& project, const std::string& id) {
  velmoraclient::PollOptions options = velmoraclient::waits::kImageFromSnapshot;
  options.ID = id;
  bool gone = false;
  auto active = velmoraclient::Poll(
      ctx,
      [&](const base::Context& c) -> base::Result<std::optional<gen::Image>> {
        auto got = t.client.images->GetImageWithResponse(c, project, id);
        if (!got) return std::unexpected(got.error());
        if (got->StatusCode() == 404 || (got->JSON200 && velmoraclient::IsGoneState(got->JSON200->State.Value()))) {
          gone = true;
          return std::unexpected(base::Error("image " + id + " is gone"));
        }
        if (got->JSON200) return std::optional<gen::Image>(*got->JSON200);
        return std::optional<gen::Image>();
      },
      [](const gen::Image& image) {
        velmoraclient::PollVerdict verdict;
        verdict.State = image.State.Value();
        verdict.Done = verdict.State == "active";
        verdict.Failed = verdict.State == "error";
        if (verdict.Failed) verdict.FailureReason = "image entered `error` state";
        return verdict;
      },
      options, t.clock);
  if (gone) return std::optional<gen::Image>();
  if (!active) return std::unexpected(std::move(active.error()));
  return std::optional<gen::Image>(std::move(*active));
}

}  // namespace

common::CreatedObject<gen::Image> imageFromSnapshotShape::Create(const common::frameTools& t,
                                                                 const base::Context& ctx, Model& model,
                                                                 tf::diag::Diagnostics& diags) {
  const gen::CreateImageFromSnapshotRequest body = resource_compute_image_from_snapshot::CreateBody(model, diags);
  if (diags.HasError()) return {};
  const std::string project = model.ProjectId.ValueString();
  // An image that reads as gone right after its create was an earlier
  // create's answer, replayed for the same key: it is sent once more under
  // a fresh key.
  return common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_image_from_snapshot create",
       .key = imageFromSnapshotCreateIdempotency(model),
       .noun = "image",
       .status = 202,
       .gone = "image {id} is gone after its create",
       .settle_failed = "",
       .gone_answer = common::GoneAnswer::kTracked},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.images->CreateImageFromSnapshotWithResponse(ctx, project, body, {editor});
      },
      &gen::CreateImageFromSnapshotResponse::JSON202,
      [&](const gen::Image& made) { return waitActive(t, ctx, project, made.Id); });
}

base::Result<gen::UpdateImageResponse> imageFromSnapshotShape::Update(const common::frameTools& t,
                                                                      const base::Context& ctx, const Model& plan,
                                                                      const Model&, tf::diag::Diagnostics& diags) {
  const gen::UpdateImageRequest body = resource_compute_image_from_snapshot::UpdateBody(plan, diags);
  if (diags.HasError()) return base::Fail("the image's tags do not convert");
  const IdempotencyInputs key = imageFromSnapshotUpdateIdempotency(plan);
  const std::string project = plan.ProjectId.ValueString();
  const std::string id = plan.Id.ValueString();
  // The key covers the image's update time as it is now, so that a change
  // made once before (A to B, back to A, then B again) is a new request and
  // never gets the earlier answer replayed.
  return velmoraclient::SendAtUpdateTime(
      {.what = "velmora_image_from_snapshot update", .scope = key.scope, .fingerprint = key.fingerprint}, t.logger,
      [&] { return t.client.images->GetImageWithResponse(ctx, project, id); },
      [&](const auto& r) { return t.client.HTTPError(r.StatusCode(), r.Body).Text(); },
      [&](const gen::RequestEditorFn& editor) {
        return t.client.images->UpdateImageWithResponse(ctx, project, id, body, {editor});
      });
}

base::Result<gen::DeleteImageResponse> imageFromSnapshotShape::Delete(const common::frameTools& t,
                                                                      const base::Context& ctx, const Model& model) {
  const std::string project = model.ProjectId.ValueString();
  const std::string id = model.Id.ValueString();
  const gen::DeleteImageParams params;
  auto answer = t.client.images->DeleteImageWithResponse(ctx, project, id, &params);
  if (!answer || answer->StatusCode() == 404) return answer;
  if (!answer->JSON202) return base::Fail(t.client.HTTPError(answer->StatusCode(), answer->Body).Text());
  velmoraclient::PollOptions options{std::chrono::seconds(1), std::chrono::seconds(900), "image", id, ""};
  std::string stuck;
  auto gone = velmoraclient::PollUntilGone(
      ctx,
      [&](const base::Context& c) -> base::Result<int> {
        auto got = t.client.images->GetImageWithResponse(c, project, id);
        if (!got) return std::unexpected(got.error());
        if (got->StatusCode() == 404) return velmoraclient::kGone;
        if (got->JSON200 && got->JSON200->State.Value() == "error") {
          const std::string reason = got->JSON200->StateReason.value_or("");
          stuck = fmt::format("image {} entered state {} during delete and will not be removed without "
                              "intervention: {}",
                              id, base::Quote("error"), reason.empty() ? "no reason reported" : reason);
          return velmoraclient::kTerminal;
        }
        return 0;
      },
      options, t.clock);
  if (!stuck.empty()) return base::Fail(stuck);
  if (!gone) return std::unexpected(std::move(gone.error()));
  return answer;
}

std::unique_ptr<resource::Resource> NewImageFromSnapshotResource() {
  return std::make_unique<imageFromSnapshotResource>();
}

}  // namespace storage
