// Create of velmora_s3_bucket: the request under its deterministic key, the
// wait for "available", and the bucket kept in state when the wait fails.
#include <optional>
#include <string>
#include <utility>

#include "api/gen/objectstorage.api.gen.h"
#include "codegen/generated/resource_s3_bucket_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/objectstorage/bucket.h"

namespace objectstorage {

void createBucket(const common::frameTools& t, const base::Context& ctx, s3BucketModel& model,
                  tf::tfsdk::State& state, tf::diag::Diagnostics& diags) {
  const gen::S3BucketCreateRequest body = resource_s3_bucket::CreateBody(model, diags);
  if (diags.HasError()) return;
  const std::string project = model.ProjectId.ValueString();
  // The first answer's bucket and its wait, and the last wait: what stays
  // tracked when a wait or the resend fails.
  std::optional<std::pair<gen::S3Bucket, bucketWait>> first;
  bucketWait last;
  common::CreatedObject<gen::S3Bucket> got = common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_s3_bucket create",
       .key = resource_s3_bucket::CreateKey(model),
       .noun = "bucket",
       .status = 202,
       .settle_failed = "",
       .gone_answer = common::GoneAnswer::kTracked},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.objectstorage->CreateS3BucketWithResponse(ctx, project, body, {editor});
      },
      &gen::CreateS3BucketResponse::JSON202, [&](const gen::S3Bucket& made) -> common::Settled<gen::S3Bucket> {
        last = pollUntilAvailable(t, ctx, project, made.BucketId);
        if (!first) first.emplace(made, last);
        if (last.gone) return std::optional<gen::S3Bucket>();
        if (!last.error.empty()) return base::Fail(last.error);
        return last.bucket;
      });
  if (!got.object && first && !got.taken) {
    // The resend was refused (a name still taken): the first bucket may
    // exist after all, slow to show, so it stays tracked with the error and
    // the next refresh drops it if it is really gone.
    got.error += " (sent again because " + first->second.error + ")";
    got.object = first->second.bucket ? *first->second.bucket : first->first;
  } else if (got.object && !got.error.empty()) {
    got.error = last.error;
    if (last.bucket) got.object = *last.bucket;
  }
  if (!got.object) {
    diags.AddError("Create bucket", got.error);
    return;
  }
  if (got.error.empty()) {
    const auto planned = model;
    resource_s3_bucket::Sync(model, *got.object, diags);
    if (diags.HasError() ||
        !common::TakesReplayed(state, planned, model, got, {.type = "velmora_s3_bucket", .parts = {"project_id", "bucket_id"}},
                               "Create bucket", diags)) {
      return;
    }
    diags.Append(state.Set(model));
    return;
  }
  // The bucket exists: it goes into state with the error, so that Terraform
  // records it as tainted and replaces it on the next apply.
  gen::S3Bucket seen = *got.object;
  if (seen.ProjectId.empty()) seen.ProjectId = project;
  if (seen.Name.empty()) seen.Name = model.Name.ValueString();
  tf::diag::Diagnostics copied;
  resource_s3_bucket::Sync(model, seen, copied);
  if (!copied.HasError()) {
    common::NullUnknowns(model);
    diags.Append(state.Set(model));
  }
  diags.AddError("Create bucket", got.error);
}

}  // namespace objectstorage
