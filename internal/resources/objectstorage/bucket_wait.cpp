// velmora_s3_bucket's create wait for "available" and the emptiness check
// before a delete without force.
#include <fmt/format.h>

#include "api/gen/objectstorage.api.gen.h"
#include "base/text.h"
#include "internal/resources/objectstorage/bucket.h"
#include "internal/velmoraclient/replay.h"

namespace objectstorage {

bucketWait pollUntilAvailable(const common::frameTools& t, const base::Context& ctx, std::string_view project,
                              std::string_view id) {
  bucketWait out;
  // Fixed once before the first read, so time spent in slow reads counts against the limit too. It
  // is tested only between rounds: a read begun just before it may finish after it.
  const auto deadline = t.clock.Now() + kBucketWaitTimeout;
  std::string last_status;
  std::string last_message;
  // Counts 404s only while no record has been read, and is not reset by other answers: 404, 500,
  // 404 makes two. With the limit of five and quick answers, the wait gives up about four seconds
  // after the first 404. Once a record has been seen, a later 404 just leads to another round.
  int unseen = 0;
  while (t.clock.Now() < deadline) {
    auto got = t.client.objectstorage->GetS3BucketWithResponse(ctx, project, id);
    if (!got) {
      out.error = got.error().Text();
      return out;
    }
    if (got->JSON200) {
      const gen::S3Bucket& b = *got->JSON200;
      // Stored before the status is judged, so every later ending, failed ones included, hands
      // createBucket the last record to keep in state.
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
  // `gone` stays false on a timeout, so createBucket reports a failure and keeps the bucket,
  // rather than treating it as a replayed answer.
  out.error = fmt::format(
      "bucket {} never reached `available` (last seen: {}{}) within {}; the bucket is recorded in state as tainted, "
      "so the next apply replaces it",
      id, last_status, last_message.empty() ? "" : ": " + last_message, base::FormatDuration(kBucketWaitTimeout));
  return out;
}

base::Result<bool> bucketHasObjects(const common::frameTools& t, const base::Context& ctx, std::string_view project,
                                    std::string_view id) {
  gen::ListS3ObjectsParams params;
  params.MaxKeys = 1;
  auto got = t.client.objectstorage->ListS3ObjectsWithResponse(ctx, project, id, &params);
  if (!got) return std::unexpected(got.error());
  // A 404 lands here as well: any answer without a 200 record is an error, which
  // bucketDeleteParams turns into a refusal to delete.
  if (!got->JSON200) return std::unexpected(t.client.HTTPError(got->StatusCode(), got->Body));
  // An empty page that is marked truncated still counts as holding something, so false needs a
  // listing both empty and complete.
  return !got->JSON200->Objects.empty() || got->JSON200->IsTruncated;
}

}  // namespace objectstorage
