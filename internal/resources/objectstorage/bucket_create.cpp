// Create of velmora_s3_bucket: the request under its deterministic key, the
// wait for "available", and the bucket kept in state when the wait fails.
#include "api/gen/objectstorage.api.gen.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/objectstorage/bucket.h"
#include "internal/velmoraclient/provider_data.h"

namespace objectstorage {

s3BucketResource::created s3BucketResource::createOnce(const base::Context& ctx, const std::string& project,
                                                       const gen::S3BucketCreateRequest& body,
                                                       const gen::RequestEditorFn& editor) const {
  created out;
  auto answer = client->objectstorage->CreateS3BucketWithResponse(ctx, project, body, {editor});
  // An answer that came but cannot be read: the same request under the same
  // key gets the answer the platform kept, and creates nothing more.
  if (!answer ? velmoraclient::UnreadableAnswer(answer.error()) : answer->StatusCode() == 202 && !answer->JSON202) {
    answer = client->objectstorage->CreateS3BucketWithResponse(ctx, project, body, {editor});
  }
  if (!answer) {
    out.error = answer.error().Text();
    return out;
  }
  if (!answer->JSON202) {
    out.error = client->HTTPError(answer->StatusCode(), answer->Body).Text();
    return out;
  }
  out.accepted = *answer->JSON202;
  out.wait = pollUntilAvailable(ctx, project, out.accepted->BucketId);
  return out;
}

void s3BucketResource::Create(const base::Context& ctx, const tf::resource::CreateRequest& req,
                              tf::resource::CreateResponse& resp) {
  s3BucketModel model;
  resp.diagnostics.Append(req.plan.Get(model));
  if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
  projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  const gen::S3BucketCreateRequest body = buildS3BucketCreateBody(model, resp.diagnostics);
  if (resp.diagnostics.HasError()) return;
  const std::string project = model.ProjectId.ValueString();
  std::optional<created> first;
  created got = velmoraclient::SendIdempotent(
      s3BucketCreateRequest(model), logger_,
      [&](const gen::RequestEditorFn& editor) {
        created c = createOnce(ctx, project, body, editor);
        if (!first) first = c;
        return c;
      },
      [](const created& c) { return c.wait.gone ? velmoraclient::Answer::kStale : velmoraclient::Answer::kFresh; });
  if (!got.accepted && first && first->accepted) {
    // The resend was refused (a name still taken): the first bucket may
    // exist after all, slow to show, so it stays tracked with the error and
    // the next refresh drops it if it is really gone.
    got.error += " (sent again because " + first->wait.error + ")";
    got.accepted = first->accepted;
    got.wait = first->wait;
    got.wait.error = got.error;
  }
  if (!got.accepted) {
    resp.diagnostics.AddError("Create bucket", got.error);
    return;
  }
  const tf::types::MapValue planned_tags = model.Tags;
  if (got.wait.error.empty()) {
    syncS3BucketState(ctx, model, *got.wait.bucket, resp.diagnostics);
    keepEmptyTags(model, planned_tags);
    if (resp.diagnostics.HasError()) return;
    resp.diagnostics.Append(resp.state.Set(model));
    return;
  }
  // The bucket exists: it goes into state with the error, so that Terraform
  // records it as tainted and replaces it on the next apply.
  gen::S3Bucket last = got.wait.bucket ? *got.wait.bucket : *got.accepted;
  if (last.ProjectId.empty()) last.ProjectId = project;
  if (last.Name.empty()) last.Name = model.Name.ValueString();
  tf::diag::Diagnostics copied;
  syncS3BucketState(ctx, model, last, copied);
  keepEmptyTags(model, planned_tags);
  if (!copied.HasError()) {
    common::NullUnknowns(model);
    resp.diagnostics.Append(resp.state.Set(model));
  }
  resp.diagnostics.AddError("Create bucket", got.wait.error);
}

}  // namespace objectstorage
