// velmora_s3_bucket: the schema, the values between the model and the
// platform's records, and every operation but the create (bucket_create.cpp)
// and the waits (bucket_wait.cpp).
#include "internal/resources/objectstorage/bucket.h"

#include <fmt/format.h>

#include "api/gen/objectstorage.api.gen.h"
#include "internal/resources/objectstorage/objectstorage.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace objectstorage {

namespace resource = tf::resource;
namespace types = tf::types;
using velmoraclient::StringOrEmpty;

void s3BucketShape::Sync(const base::Context&, s3BucketModel& model, const gen::S3Bucket& bucket,
                         tf::diag::Diagnostics& diags) {
  resource_s3_bucket::Sync(model, bucket, diags);
  if (model.ForceDestroy.IsNull() || model.ForceDestroy.IsUnknown()) model.ForceDestroy = types::BoolValue::Known(false);
}

void s3BucketResource::Update(const base::Context& ctx, const resource::UpdateRequest& req,
                              resource::UpdateResponse& resp) {
  s3BucketModel plan;
  s3BucketModel prior;
  resp.diagnostics.Append(req.plan.Get(plan));
  resp.diagnostics.Append(req.state.Get(prior));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  const std::string project = StringOrEmpty(prior.ProjectId);
  const std::string id = StringOrEmpty(prior.BucketId);
  std::optional<gen::S3Bucket> bucket;
  int status = 0;
  std::string body_text;
  if (Known(plan.Tags) && plan.Tags != prior.Tags) {
    const gen::S3BucketUpdateRequest body = resource_s3_bucket::UpdateBody(plan, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    // No key of its own: the client gives the PATCH a random one.
    auto answer = client->objectstorage->UpdateS3BucketWithResponse(ctx, project, id, body);
    if (!answer) {
      resp.diagnostics.AddError("Update bucket", answer.error().Text());
      return;
    }
    bucket = answer->JSON200;
    status = answer->StatusCode();
    body_text = answer->Body;
  } else {
    // Only force_destroy changed: nothing to send, the bucket is read.
    auto answer = client->objectstorage->GetS3BucketWithResponse(ctx, project, id);
    if (!answer) {
      resp.diagnostics.AddError("Update bucket", answer.error().Text());
      return;
    }
    bucket = answer->JSON200;
    status = answer->StatusCode();
    body_text = answer->Body;
  }
  if (!bucket) {
    resp.diagnostics.AddError("Update bucket", client->HTTPError(status, body_text).Text());
    return;
  }
  resource_s3_bucket::Sync(plan, *bucket, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  resp.diagnostics.Append(resp.state.Set(plan));
}

void s3BucketResource::Delete(const base::Context& ctx, const resource::DeleteRequest& req,
                              resource::DeleteResponse& resp) {
  s3BucketModel model;
  resp.diagnostics.Append(req.state.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  const std::string project = StringOrEmpty(model.ProjectId);
  const std::string id = StringOrEmpty(model.BucketId);
  const bool force = Known(model.ForceDestroy) && model.ForceDestroy.ValueBool();
  gen::DeleteS3BucketParams params;
  if (force) {
    params.Force = true;
  } else {
    auto holds = bucketHasObjects(ctx, project, id);
    if (!holds) {
      // Unknown contents must not pass for empty: the delete would only
      // run into delete_blocked.
      resp.diagnostics.AddError("Delete bucket", "could not check that bucket " + id +
                                                     " is empty, so nothing was deleted: " + holds.error().Text());
      return;
    }
    if (*holds) {
      resp.diagnostics.AddError(
          "Delete bucket",
          fmt::format("bucket {} is not empty. Nothing was deleted and the bucket is still available. Empty it first, "
                      "or set `force_destroy = true` (and apply) to delete its objects with it.",
                      id));
      return;
    }
  }
  auto answer = client->objectstorage->DeleteS3BucketWithResponse(ctx, project, id, &params);
  if (!answer) {
    resp.diagnostics.AddError("Delete bucket", answer.error().Text());
    return;
  }
  const int status = answer->StatusCode();
  if (status == 404) return;
  if (status != 202) {
    resp.diagnostics.AddError("Delete bucket", client->HTTPError(status, answer->Body).Text());
    return;
  }
  awaitRemoved(ctx, project, id, resp.diagnostics);
}

std::unique_ptr<resource::Resource> NewS3BucketResource() { return std::make_unique<s3BucketResource>(); }

}  // namespace objectstorage
