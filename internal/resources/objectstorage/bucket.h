// The hooks of velmora_s3_bucket, whose resource is the generated unit
// (codegen/s3_bucket.yaml, resource_s3_bucket::NewResource): an object
// storage bucket of a project, created and deleted asynchronously; a
// destroy of a non-empty bucket is refused unless force_destroy is set. The
// description names the read, its copy and the delete with its wait; these
// are the create, the update, the delete's parameters and its judge, the
// waits' time and the import.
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

// The create under the description's key, waited out until "available"; a
// bucket that exists but did not settle goes into state with the error, so
// that Terraform records it as tainted.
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

// The import (the frame's Import): "<project_id>/<bucket_id>", or the
// bucket alone in the provider's project (common::ImportProjectOrDefault);
// force_destroy, which the platform never answers, is false.
void importBucket(const base::Context&, const tf::resource::ImportStateRequest& req,
                  tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace objectstorage

#endif  // VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_BUCKET_H_
