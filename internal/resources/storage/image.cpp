#include "internal/resources/storage/image.h"

#include <vector>

#include <fmt/format.h>

#include "api/gen/images.api.gen.h"
#include "base/text.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/kept_values.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/time_values.h"
#include "internal/resources/storage/storage.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/poll.h"
#include "internal/velmoraclient/provider_data.h"
#include "internal/velmoraclient/replay_create.h"

namespace storage {

namespace resource = tf::resource;
namespace types = tf::types;
using resource_image_from_snapshot::ClassCopiesType;
using resource_image_from_snapshot::ClassCopiesValue;
using resource_image_from_snapshot::ImageFromSnapshotModel;
using velmoraclient::StringOrEmpty;

namespace {

constexpr std::string_view kMarkdownDescription =
    "Promotes a Velmora snapshot to a reusable image (SPEC-012 D-STO-10). Async — the resource blocks until the "
    "driver-side promote completes and the image reaches `active`.";

types::ListValue ClassCopiesOf(const std::optional<gen::List<gen::ImageClassCopy>>& copies,
                               tf::diag::Diagnostics& diags) {
  if (!copies) return types::ListValue::Null(ClassCopiesType());
  std::vector<types::AnyValue> elements;
  for (const gen::ImageClassCopy& c : *copies) {
    elements.emplace_back(resource_image_from_snapshot::NewClassCopiesValue(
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

IdempotencyInputs imageFromSnapshotCreateIdempotency(const ImageFromSnapshotModel& m) {
  const std::string name = StringOrEmpty(m.Name);
  const std::string snapshot = StringOrEmpty(m.SourceSnapshotId);
  return {
      .scope = "velmora_compute_image_from_snapshot/" + StringOrEmpty(m.ProjectId) + "/" + snapshot + "/" + name,
      .fingerprint = velmoraclient::Fingerprint({name, snapshot, StringOrEmpty(m.Architecture)}),
  };
}

IdempotencyInputs imageFromSnapshotUpdateIdempotency(const ImageFromSnapshotModel& m) {
  return {
      .scope = "velmora_compute_image_from_snapshot/update/" + StringOrEmpty(m.Id),
      .fingerprint = velmoraclient::Fingerprint({StringOrEmpty(m.DisplayName), StringOrEmpty(m.Description),
                                                 StringOrEmpty(m.OsFamily), StringOrEmpty(m.OsDistribution),
                                                 StringOrEmpty(m.OsVersion), common::TagsFingerprint(m.Tags)}),
  };
}

std::optional<std::string> imgStrPtr(const types::StringValue& value) { return common::OptionalString(value); }

void syncImageState(ImageFromSnapshotModel& m, const gen::Image& image, tf::diag::Diagnostics& diags) {
  m.Id = types::StringValue::Known(image.Id);
  m.ProjectId = types::StringValue::Known(image.ProjectId);
  m.Name = types::StringValue::Known(image.Name);
  m.DisplayName = types::StringValue::Known(image.DisplayName);
  m.Architecture = types::StringValue::Known(image.Architecture.Value());
  m.Description = common::StringKeepingEmpty(m.Description, image.Description);
  m.OsFamily = common::StringKeepingEmpty(m.OsFamily, image.OsFamily);
  m.OsDistribution = common::StringKeepingEmpty(m.OsDistribution, image.OsDistribution);
  m.OsVersion = common::StringKeepingEmpty(m.OsVersion, image.OsVersion);
  if (image.SourceSnapshotId) m.SourceSnapshotId = types::StringValue::Known(*image.SourceSnapshotId);
  m.ClassCopies = ClassCopiesOf(image.ClassCopies, diags);
  m.SourceUploadNode = common::NullableString(image.SourceUploadNode);
  m.Tags = common::TagsKeepingEmpty(m.Tags, image.Tags, diags);
}

tf::schema::Schema imageFromSnapshotSchema(const base::Context& ctx) {
  tf::schema::Schema s = resource_image_from_snapshot::ImageFromSnapshotResourceSchema(ctx);
  s.markdown_description = std::string(kMarkdownDescription);
  return s;
}

base::Result<gen::Image> imageFromSnapshotResource::pollUntilActive(const base::Context& ctx,
                                                                    std::string_view project,
                                                                    std::string_view id, bool* gone) const {
  velmoraclient::PollOptions options = velmoraclient::waits::kImageFromSnapshot;
  options.ID = std::string(id);
  return velmoraclient::Poll(
      ctx,
      [&](const base::Context& c) -> base::Result<std::optional<gen::Image>> {
        auto got = client->images->GetImageWithResponse(c, project, id);
        if (!got) return std::unexpected(got.error());
        if (gone != nullptr &&
            (got->StatusCode() == 404 || (got->JSON200 && velmoraclient::IsGoneState(got->JSON200->State.Value())))) {
          *gone = true;
          return std::unexpected(base::Error(fmt::format("image {} is gone after its create", id)));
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
      options, *clock_);
}

void imageFromSnapshotResource::Create(const base::Context& ctx, const resource::CreateRequest& req,
                                       resource::CreateResponse& resp) {
  ImageFromSnapshotModel model;
  resp.diagnostics.Append(req.plan.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  createImage(ctx, model, resp);
}

void imageFromSnapshotResource::createImage(const base::Context& ctx, ImageFromSnapshotModel& model,
                                            resource::CreateResponse& resp) {
  auto& diags = resp.diagnostics;
  const IdempotencyInputs key = imageFromSnapshotCreateIdempotency(model);
  gen::CreateImageFromSnapshotRequest body;
  body.Name = model.Name.ValueString();
  body.SourceSnapshotId = model.SourceSnapshotId.ValueString();
  body.DisplayName = imgStrPtr(model.DisplayName);
  body.Description = imgStrPtr(model.Description);
  body.OsFamily = imgStrPtr(model.OsFamily);
  body.OsDistribution = imgStrPtr(model.OsDistribution);
  body.OsVersion = imgStrPtr(model.OsVersion);
  if (auto arch = imgStrPtr(model.Architecture)) body.Architecture = gen::CreateImageFromSnapshotRequestArchitecture(*arch);
  body.Tags = common::TagsFromModel(model.Tags, diags);
  if (diags.HasError()) return;
  const std::string project = model.ProjectId.ValueString();
  // An image that reads as gone right after its create was an earlier
  // create's answer, replayed for the same key: it is sent once more under
  // a fresh key.
  auto got = velmoraclient::SendCreate<gen::Image>(
      {.what = "velmora_image_from_snapshot create", .scope = key.scope, .fingerprint = key.fingerprint}, logger_,
      [&](const gen::RequestEditorFn& editor) -> base::Result<std::string> {
        auto answer = velmoraclient::SendReadable(
            [&] { return client->images->CreateImageFromSnapshotWithResponse(ctx, project, body, {editor}); },
            [](const auto& a) { return a.StatusCode() == 202 && !a.JSON202; });
        if (!answer) return std::unexpected(answer.error());
        if (!answer->JSON202) return base::Fail(client->HTTPError(answer->StatusCode(), answer->Body).Text());
        return answer->JSON202->Id;
      },
      [&](const std::string& id, velmoraclient::CreateOutcome<gen::Image>& out) {
        auto active = pollUntilActive(ctx, project, id, &out.gone);
        if (active) {
          out.object = std::move(*active);
        } else {
          out.error = active.error().Text();
        }
      });
  if (!got.id) {
    diags.AddError("Create image from snapshot", got.error);
    return;
  }
  model.Id = types::StringValue::Known(*got.id);
  if (got.object) syncImageState(model, *got.object, diags);
  if (!got.object || diags.HasError()) {
    // The image exists: it stays tracked (tainted).
    common::NullUnknowns(model);
    diags.Append(resp.state.Set(model));
    if (!got.object) diags.AddError("Create image from snapshot", got.error);
    return;
  }
  diags.Append(resp.state.Set(model));
}

void imageFromSnapshotResource::Update(const base::Context& ctx, const resource::UpdateRequest& req,
                                       resource::UpdateResponse& resp) {
  ImageFromSnapshotModel model;
  resp.diagnostics.Append(req.plan.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  updateImage(ctx, model, resp);
}

void imageFromSnapshotResource::updateImage(const base::Context& ctx, ImageFromSnapshotModel& model,
                                            resource::UpdateResponse& resp) {
  auto& diags = resp.diagnostics;
  gen::UpdateImageRequest body;
  body.DisplayName = imgStrPtr(model.DisplayName);
  body.Description = imgStrPtr(model.Description);
  body.OsFamily = imgStrPtr(model.OsFamily);
  body.OsDistribution = imgStrPtr(model.OsDistribution);
  body.OsVersion = imgStrPtr(model.OsVersion);
  body.Tags = common::TagsFromModel(model.Tags, diags);
  if (diags.HasError()) return;
  const IdempotencyInputs key = imageFromSnapshotUpdateIdempotency(model);
  const std::string project = model.ProjectId.ValueString();
  const std::string id = model.Id.ValueString();
  // The key covers the image's update time as it is now, so that a change
  // made once before (A to B, back to A, then B again) is a new request and
  // never gets the earlier answer replayed.
  auto answer = velmoraclient::SendAtUpdateTime(
      {.what = "velmora_image_from_snapshot update", .scope = key.scope, .fingerprint = key.fingerprint}, logger_,
      [&] { return client->images->GetImageWithResponse(ctx, project, id); },
      [&](const auto& r) { return client->HTTPError(r.StatusCode(), r.Body).Text(); },
      [&](const gen::RequestEditorFn& editor) {
        return client->images->UpdateImageWithResponse(ctx, project, id, body, {editor});
      });
  const auto* got = common::Record(*client, answer, "Update image", diags);
  if (!got) return;
  syncImageState(model, *got, diags);
  if (diags.HasError()) return;
  diags.Append(resp.state.Set(model));
}

void imageFromSnapshotResource::Delete(const base::Context& ctx, const resource::DeleteRequest& req,
                                       resource::DeleteResponse& resp) {
  ImageFromSnapshotModel model;
  resp.diagnostics.Append(req.state.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  const std::string project = model.ProjectId.ValueString();
  const std::string id = model.Id.ValueString();
  const gen::DeleteImageParams params;
  auto answer = client->images->DeleteImageWithResponse(ctx, project, id, &params);
  if (!answer) {
    resp.diagnostics.AddError("Delete image", answer.error().Text());
    return;
  }
  if (answer->StatusCode() == 404) return;
  if (!answer->JSON202) {
    resp.diagnostics.AddError("Delete image", client->HTTPError(answer->StatusCode(), answer->Body).Text());
    return;
  }
  velmoraclient::PollOptions options{std::chrono::seconds(1), std::chrono::seconds(900), "image", id, ""};
  std::string stuck;
  auto gone = velmoraclient::PollUntilGone(
      ctx,
      [&](const base::Context& c) -> base::Result<int> {
        auto got = client->images->GetImageWithResponse(c, project, id);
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
      options, *clock_);
  if (!stuck.empty()) {
    resp.diagnostics.AddError("Delete image", stuck);
  } else if (!gone) {
    resp.diagnostics.AddError("Delete image", gone.error().Text());
  }
}

std::unique_ptr<resource::Resource> NewImageFromSnapshotResource() {
  return std::make_unique<imageFromSnapshotResource>();
}

}  // namespace storage
