// velmora_s3_bucket: the delete's parameters and judge; the
// create is in bucket_create.cpp and the waits in bucket_wait.cpp.
#include "internal/resources/objectstorage/bucket.h"

#include <fmt/format.h>

#include "api/gen/objectstorage.api.gen.h"
#include "codegen/generated/resource_s3_bucket_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/sync_model.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/resources/common/project_scoped_id.h"

namespace objectstorage {

namespace types = tf::types;
using velmoraclient::StringOrEmpty;

std::optional<gen::DeleteS3BucketParams> bucketDeleteParams(const common::frameTools& t, const base::Context& ctx,
                                                            const s3BucketModel& model, tf::diag::Diagnostics& diags) {
  gen::DeleteS3BucketParams params;
  if (types::Known(model.ForceDestroy) && model.ForceDestroy.ValueBool()) {
    params.Force = true;
    return params;
  }
  const std::string id = StringOrEmpty(model.BucketId);
  auto holds = bucketHasObjects(t, ctx, StringOrEmpty(model.ProjectId), id);
  if (!holds) {
    // Unknown contents must not pass for empty: the delete would only
    // run into delete_blocked.
    diags.AddError("Delete bucket", "could not check that bucket " + id +
                                        " is empty, so nothing was deleted: " + holds.error().Text());
    return std::nullopt;
  }
  if (*holds) {
    diags.AddError(
        "Delete bucket",
        fmt::format("bucket {} is not empty. Nothing was deleted and the bucket is still available. Empty it first, "
                    "or set `force_destroy = true` (and apply) to delete its objects with it.",
                    id));
    return std::nullopt;
  }
  return params;
}

void updateBucket(const common::frameTools& t, const base::Context& ctx, s3BucketModel& plan,
                  const s3BucketModel& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  using resource_s3_bucket::Frame;
  const auto written = [&](const auto& answer) {
    const auto* got = common::Record(t.client, answer, "Update bucket", diags);
    if (got == nullptr) return;
    common::SyncModel(ctx, Frame::Sync, plan, *got, diags);
    if (diags.HasError()) return;
    diags.Append(state.Set(plan));
  };
  if (!(types::Known(plan.Tags) && plan.Tags != prior.Tags)) return written(Frame::Get(t, ctx, prior));
  const gen::S3BucketUpdateRequest body = resource_s3_bucket::UpdateBody(plan, diags);
  if (diags.HasError()) return;
  written(t.client.objectstorage->UpdateS3BucketWithResponse(ctx, prior.ProjectId.ValueString(),
                                                             prior.BucketId.ValueString(), body));
}

std::optional<std::string> bucketDeleteBlocked(const gen::S3Bucket& bucket) {
  if (bucket.Status.Value() != "delete_blocked") return std::nullopt;
  return fmt::format("bucket {} is not empty (status delete_blocked): objects arrived after the check, or it holds "
                     "object versions the listing does not show. Empty it and retry, or set `force_destroy = true`.",
                     bucket.BucketId);
}

void importBucket(const base::Context&, const tf::resource::ImportStateRequest& req,
                  tf::resource::ImportStateResponse& resp, std::string_view default_project) {
  common::ImportProjectOrDefault(
      req, resp, default_project, "bucket_id", "Import bucket",
      "expected `<project_id>/<bucket_id>` (or `<bucket_id>` when the provider has a `project`), got ",
      {"force_destroy"});
}

}  // namespace objectstorage
