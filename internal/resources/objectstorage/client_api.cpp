// The one unit of the object storage resources that sees the whole generated
// client: it forwards each operation of the area's view to it.
#include "internal/resources/objectstorage/client_api.h"

#include <utility>

#include "api/gen/objectstorage.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace objectstorage {
namespace {

// Each override hands its arguments on unchanged and returns the client's result as it came.
// Status codes, missing records and truncated listings are therefore for the callers to judge, and
// a rule added here would apply to every caller of that operation. `override` makes the build fail
// if a signature drifts from the view's.
class clientAdapter final : public common::clientAdapterBase<clientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  // createBucket passes the editor it gets from common::CreateUnderKey through `editors`; dropping
  // it here would send the create without what that editor adds to the request.
  base::Result<gen::CreateS3BucketResponse> CreateS3BucketWithResponse(const base::Context& ctx, std::string_view project_id, const gen::S3BucketCreateRequest& body, const Editors& editors) const override {
    return inner_->API.CreateS3BucketWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetS3BucketResponse> GetS3BucketWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view bucket_id, const Editors& editors) const override {
    return inner_->API.GetS3BucketWithResponse(ctx, project_id, bucket_id, editors);
  }
  base::Result<gen::UpdateS3BucketResponse> UpdateS3BucketWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view bucket_id, const gen::S3BucketUpdateRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateS3BucketWithResponse(ctx, project_id, bucket_id, body, editors);
  }
  // `params` carries the force choice made by bucketDeleteParams. Nothing here checks that the
  // bucket is empty, so that check has to come before this call.
  base::Result<gen::DeleteS3BucketResponse> DeleteS3BucketWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view bucket_id, const gen::DeleteS3BucketParams* params, const Editors& editors) const override {
    return inner_->API.DeleteS3BucketWithResponse(ctx, project_id, bucket_id, params, editors);
  }
  // `params` is forwarded as a pointer and not copied here, so the caller's object must live until
  // the call returns; bucketHasObjects passes the address of a local.
  base::Result<gen::ListS3ObjectsResponse> ListS3ObjectsWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view bucket_id, const gen::ListS3ObjectsParams* params, const Editors& editors) const override {
    return inner_->API.ListS3ObjectsWithResponse(ctx, project_id, bucket_id, params, editors);
  }
  // The answer may hold the secret access key and is returned whole, so a caller that reports a
  // failure should word it through accessKeyCreateFailure.
  base::Result<gen::CreateS3AccessKeyResponse> CreateS3AccessKeyWithResponse(const base::Context& ctx, std::string_view project_id, const gen::S3AccessKeyCreateRequest& body, const Editors& editors) const override {
    return inner_->API.CreateS3AccessKeyWithResponse(ctx, project_id, body, editors);
  }
  // Makes one call and follows no further pages; findAccessKey handles a truncated answer.
  base::Result<gen::ListS3AccessKeysResponse> ListS3AccessKeysWithResponse(const base::Context& ctx, std::string_view project_id, const Editors& editors) const override {
    return inner_->API.ListS3AccessKeysWithResponse(ctx, project_id, editors);
  }
  base::Result<gen::DeleteS3AccessKeyResponse> DeleteS3AccessKeyWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view access_key_id, const Editors& editors) const override {
    return inner_->API.DeleteS3AccessKeyWithResponse(ctx, project_id, access_key_id, editors);
  }
};

}  // namespace

// Returns the adapter as the area's const view, so its holders depend on clientAPI and not on the
// full client type.
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<clientAdapter>(std::move(inner));
}

void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  // NewClientAdapter goes in as the factory, which lets the shared configure step produce this
  // area's view in `client` without knowing the adapter's type.
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

}  // namespace objectstorage
