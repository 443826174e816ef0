// velmora_s3_bucket's waits (the create's for "available", the delete's for
// 404) and the emptiness check before a delete without force.
#include <fmt/format.h>

#include "api/gen/objectstorage.api.gen.h"
#include "base/text.h"
#include "internal/resources/objectstorage/bucket.h"
#include "internal/velmoraclient/replay.h"

namespace objectstorage {

bucketWait s3BucketResource::pollUntilAvailable(const base::Context& ctx, std::string_view project,
                                                std::string_view id) const {
  bucketWait out;
  const auto deadline = clock_->Now() + kBucketWaitTimeout;
  std::string last_status;
  std::string last_message;
  int unseen = 0;
  while (clock_->Now() < deadline) {
    auto got = client->objectstorage->GetS3BucketWithResponse(ctx, project, id);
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
    if (auto waited = clock_->SleepFor(ctx, kBucketWaitInterval); !waited) {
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

void s3BucketResource::awaitRemoved(const base::Context& ctx, std::string_view project, std::string_view id,
                                    tf::diag::Diagnostics& diags) const {
  const auto deadline = clock_->Now() + kBucketWaitTimeout;
  while (true) {
    if (!(clock_->Now() < deadline)) {
      diags.AddError("Delete bucket",
                     fmt::format("bucket {} was not removed within {}", id, base::FormatDuration(kBucketWaitTimeout)));
      return;
    }
    if (auto waited = clock_->SleepFor(ctx, kBucketWaitInterval); !waited) {
      diags.AddError("Delete bucket", waited.error().Text());
      return;
    }
    auto got = client->objectstorage->GetS3BucketWithResponse(ctx, project, id);
    if (!got) {
      diags.AddError("Delete bucket (poll)", got.error().Text());
      return;
    }
    if (got->StatusCode() == 404) return;
    if (got->JSON200 && got->JSON200->Status.Value() == "delete_blocked") {
      diags.AddError("Delete bucket",
                     fmt::format("bucket {} is not empty (status delete_blocked): objects arrived after the check, or "
                                 "it holds object versions the listing does not show. Empty it and retry, or set "
                                 "`force_destroy = true`.",
                                 id));
      return;
    }
  }
}

base::Result<bool> s3BucketResource::bucketHasObjects(const base::Context& ctx, std::string_view project,
                                                      std::string_view id) const {
  gen::ListS3ObjectsParams params;
  params.MaxKeys = 1;
  auto got = client->objectstorage->ListS3ObjectsWithResponse(ctx, project, id, &params);
  if (!got) return std::unexpected(got.error());
  if (!got->JSON200) return std::unexpected(client->HTTPError(got->StatusCode(), got->Body));
  return !got->JSON200->Objects.empty() || got->JSON200->IsTruncated;
}

}  // namespace objectstorage
