// velmora_s3_bucket: an object storage bucket of a project, created and
// deleted asynchronously; a destroy of a non-empty bucket is refused unless
// force_destroy is set. The constructor is in objectstorage.h; the class and
// its steps are here for the tests.
#ifndef VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_BUCKET_H_
#define VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_BUCKET_H_

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/objectstorage.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_s3_bucket.h"
#include "codegen/generated/resource_s3_bucket_api.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "framework/schema/schema.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/velmoraclient/wait_clock.h"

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

// What velmora_s3_bucket does as every resource does (resource_frame.h):
// the description's read and import, with the shape's copy.
struct s3BucketShape : resource_s3_bucket::Frame {
  // The generated copy, and force_destroy false unless the state knows it.
  static void Sync(const base::Context& ctx, Model& model, const gen::S3Bucket& bucket, tf::diag::Diagnostics& diags);
};

class s3BucketResource final : public common::resourceFrame<s3BucketShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
              tf::resource::CreateResponse& resp) override;
  void Update(const base::Context& ctx, const tf::resource::UpdateRequest& req,
              tf::resource::UpdateResponse& resp) override;
  void Delete(const base::Context& ctx, const tf::resource::DeleteRequest& req,
              tf::resource::DeleteResponse& resp) override;

  // Reads the bucket at once and then every second until it is
  // "available"; "error" ends the wait at once with "bucket entered `error`
  // state during create reconciliation[: <statusMessage>]"; a failed read
  // ends it with the read's error; after two minutes "bucket <id> never
  // reached `available` (last seen: <status>[: <message>]) within 2m0s; ...".
  bucketWait pollUntilAvailable(const base::Context& ctx, std::string_view project, std::string_view id) const;

  // Whether the bucket holds anything: a listing of at most one object that
  // shows one or is truncated. A listing that fails is an error, never
  // "empty".
  base::Result<bool> bucketHasObjects(const base::Context& ctx, std::string_view project, std::string_view id) const;

 private:
  // The wait for removal after an accepted delete; adds its diagnostic.
  void awaitRemoved(const base::Context& ctx, std::string_view project, std::string_view id,
                    tf::diag::Diagnostics& diags) const;
};

}  // namespace objectstorage

#endif  // VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_BUCKET_H_
