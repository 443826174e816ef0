#include "internal/resources/objectstorage/bucket.h"

#include <utility>

#include <fmt/format.h>

#include "api/gen/objectstorage.api.gen.h"
#include "base/text.h"
#include "codegen/generated/resource_s3_bucket_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/project_scoped_id.h"
#include "internal/resources/common/sync_model.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/replay.h"

namespace objectstorage {

namespace types = tf::types;
using velmoraclient::StringOrEmpty;

namespace {

// A create's wait that has read only 404s this many times takes the bucket
// its answer names as gone: the answer was a replay of an earlier create
// whose bucket has since been deleted. (A new bucket may read 404 for a
// moment just after its create.)
constexpr int kBucketUnseenReads = 5;

// How a create's wait ended: `bucket` is the last record read (none when
// every read was a 404); `error` is empty when it is "available"; `gone`
// when it read only 404s kBucketUnseenReads times, or a bucket on its way
// out ("deleting").
struct bucketWait {
  std::optional<gen::S3Bucket> bucket;
  std::string error;
  bool gone = false;
};

// Reads the bucket at once and then every second until it is
// "available"; "error" ends the wait at once with "bucket entered `error`
// state during create reconciliation[: <statusMessage>]"; a failed read
// ends it with the read's error; after two minutes "bucket <id> never
// reached `available` (last seen: <status>[: <message>]) within 2m0s; ...".
bucketWait pollUntilAvailable(const common::frameTools& t, const base::Context& ctx, std::string_view project,
                              std::string_view id) {
  bucketWait out;
  const auto deadline = t.clock.Now() + kBucketWaitTimeout;
  std::string last_status;
  std::string last_message;
  int unseen = 0;
  while (t.clock.Now() < deadline) {
    auto got = t.client.objectstorage->GetS3BucketWithResponse(ctx, project, id);
    if (!got) {
      out.error = got.error().Text();
      return out;
    }
    if (got->JSON200) {
      const gen::S3Bucket& b = *got->JSON200;
      out.bucket = b;
      const std::string message = b.StatusMessage.value_or("");
      if (b.Status.Value() == "error") {
        out.error = "bucket entered `error` state during create reconciliation" + (message.empty() ? "" : ": " + message);
        return out;
      }
      if (b.Status.Value() == "available") return out;
      if (velmoraclient::IsGoneState(b.Status.Value())) {
        // A new bucket is never on its way out: the answer named an
        // earlier bucket of the same inputs.
        out.gone = true;
        out.error = fmt::format("bucket {} is {} after its create", id, b.Status.Value());
        return out;
      }
      last_status = b.Status.Value();
      last_message = message;
    } else if (got->StatusCode() == 404 && !out.bucket && ++unseen >= kBucketUnseenReads) {
      out.gone = true;
      out.error = fmt::format("bucket {} reads 404 (not found) after its create", id);
      return out;
    }
    if (auto waited = t.clock.SleepFor(ctx, kBucketWaitInterval); !waited) {
      out.error = waited.error().Text();
      return out;
    }
  }
  out.error = fmt::format(
      "bucket {} never reached `available` (last seen: {}{}) within {}; the bucket is recorded in state as tainted, "
      "so the next apply replaces it",
      id, last_status, last_message.empty() ? "" : ": " + last_message, base::FormatDuration(kBucketWaitTimeout));
  return out;
}

// Whether the bucket holds anything: a listing of at most one object that
// shows one or is truncated. A listing that fails is an error, never
// "empty".
base::Result<bool> bucketHasObjects(const common::frameTools& t, const base::Context& ctx, std::string_view project,
                                    std::string_view id) {
  gen::ListS3ObjectsParams params;
  params.MaxKeys = 1;
  auto got = t.client.objectstorage->ListS3ObjectsWithResponse(ctx, project, id, &params);
  if (!got) return std::unexpected(got.error());
  if (!got->JSON200) return std::unexpected(t.client.HTTPError(got->StatusCode(), got->Body));
  return !got->JSON200->Objects.empty() || got->JSON200->IsTruncated;
}

}  // namespace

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
