// The hooks of velmora_s3_bucket, whose resource is the generated unit
// (codegen/s3_bucket.yaml, resource_s3_bucket::NewResource): an object
// storage bucket of a project, created and deleted asynchronously; a
// destroy of a non-empty bucket is refused unless force_destroy is set. The
// description names the read, its copy, the update and the
// delete with its wait, and these for the create, the delete's parameters
// and its judge, and the waits' time.
#ifndef VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_BUCKET_H_
#define VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_BUCKET_H_

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "api/gen/objectstorage.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_s3_bucket.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/resource_frame.h"

namespace objectstorage {

using s3BucketModel = resource_s3_bucket::S3BucketModel;

// Both waits read once a second for at most two minutes.
inline constexpr std::chrono::seconds kBucketWaitInterval{1};
inline constexpr std::chrono::seconds kBucketWaitTimeout{120};
// A create's wait that has read only 404s this many times takes the bucket
// its answer names as gone: the answer was a replay of an earlier create
// whose bucket has since been deleted. (A new bucket may read 404 for a
// moment just after its create.)
inline constexpr int kBucketUnseenReads = 5;

// How a create's wait ended: `bucket` is the last record read (none when
// every read was a 404); `error` is empty when it is "available"; `gone`
// when it read only 404s kBucketUnseenReads times, or a bucket on its way
// out ("deleting").
struct bucketWait {
  std::optional<gen::S3Bucket> bucket;
  std::string error;
  bool gone = false;
};

// The create under the description's key, waited out until "available"; a
// bucket that exists but did not settle goes into state with the error, so
// that Terraform records it as tainted (bucket_create.cpp).
void createBucket(const common::frameTools& t, const base::Context& ctx, s3BucketModel& model,
                  tf::tfsdk::State& state, tf::diag::Diagnostics& diags);

// The update: only the tags change in place, sent under the client's random
// key when the plan changes them (a known value other than the prior one);
// otherwise (a change of force_destroy alone) nothing is sent and the bucket
// is read again. Either answer's record is the state.
void updateBucket(const common::frameTools& t, const base::Context& ctx, s3BucketModel& plan,
                  const s3BucketModel& prior, tf::tfsdk::State& state, tf::diag::Diagnostics& diags);

// The delete's parameters: force when force_destroy is set; otherwise
// none, with the error "Delete bucket", for a bucket that holds anything or
// whose contents could not be listed (nothing is deleted then).
std::optional<gen::DeleteS3BucketParams> bucketDeleteParams(const common::frameTools& t, const base::Context& ctx,
                                                            const s3BucketModel& model, tf::diag::Diagnostics& diags);

// The delete wait's judge: the error of a bucket "delete_blocked" (objects
// arrived after the check, or versions the listing does not show).
std::optional<std::string> bucketDeleteBlocked(const gen::S3Bucket& bucket);

// Reads the bucket at once and then every second until it is
// "available"; "error" ends the wait at once with "bucket entered `error`
// state during create reconciliation[: <statusMessage>]"; a failed read
// ends it with the read's error; after two minutes "bucket <id> never
// reached `available` (last seen: <status>[: <message>]) within 2m0s; ...".
bucketWait pollUntilAvailable(const common::frameTools& t, const base::Context& ctx, std::string_view project,
                              std::string_view id);

// Whether the bucket holds anything: a listing of at most one object that
// shows one or is truncated. A listing that fails is an error, never
// "empty".
base::Result<bool> bucketHasObjects(const common::frameTools& t, const base::Context& ctx, std::string_view project,
                                    std::string_view id);

// The import (the frame's Import): "<project_id>/<bucket_id>", or the
// bucket alone in the provider's project (common::ImportProjectOrDefault);
// force_destroy, which the platform never answers, is false.
void importBucket(const base::Context&, const tf::resource::ImportStateRequest& req,
                  tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace objectstorage

#endif  // VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_BUCKET_H_
