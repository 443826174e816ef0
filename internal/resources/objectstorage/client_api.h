// The object storage resources' view of the provider's configured client:
// the operations they call, the default project and the error text of an
// unexpected response, and nothing else. Both resources of the area hold a
// clientAPI as their `client`, filled by Configure.
//
// Only the operations' names are seen here (api/gen/declarations.gen.h); a
// unit that calls one includes api/gen/objectstorage.gen.h for the records.
// The adapter over the generated ClientWithResponses (client_api.cpp) is the
// one unit that sees the whole client.
#ifndef VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_CLIENT_API_H_
#define VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_CLIENT_API_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_base.h"

namespace objectstorage {

class clientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  // Buckets and the listing of what one holds.
  virtual base::Result<gen::CreateS3BucketResponse> CreateS3BucketWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::S3BucketCreateRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetS3BucketResponse> GetS3BucketWithResponse(const base::Context& ctx,
                                                                         std::string_view project_id,
                                                                         std::string_view bucket_id,
                                                                         const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateS3BucketResponse> UpdateS3BucketWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view bucket_id,
      const gen::S3BucketUpdateRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteS3BucketResponse> DeleteS3BucketWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view bucket_id,
      const gen::DeleteS3BucketParams* params, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::ListS3ObjectsResponse> ListS3ObjectsWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view bucket_id,
      const gen::ListS3ObjectsParams* params, const Editors& editors = {}) const = 0;

  // Access keys.
  virtual base::Result<gen::CreateS3AccessKeyResponse> CreateS3AccessKeyWithResponse(
      const base::Context& ctx, std::string_view project_id, const gen::S3AccessKeyCreateRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::ListS3AccessKeysResponse> ListS3AccessKeysWithResponse(
      const base::Context& ctx, std::string_view project_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteS3AccessKeyResponse> DeleteS3AccessKeyWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view access_key_id,
      const Editors& editors = {}) const = 0;
};

// The clientAPI over the provider's Client (client_api.cpp).
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner);

// Configure of both resources: without provider data nothing happens; with
// the provider's Client, `client` becomes an adapter over it; other data
// adds "Internal" / "unexpected provider data type <T>" and leaves `client`
// as it was.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client);

// The import identifier of a bucket or an access key: "<project>/<id>", or
// "<id>" alone with `default_project`; white space around it is trimmed.
// Fails (nullopt) when either part is empty or the identifier holds a
// second "/".
struct splitID {
  std::string project;
  std::string id;
};
std::optional<splitID> splitS3ImportID(std::string_view import_id, std::string_view default_project);

}  // namespace objectstorage

#endif  // VELMORA_INTERNAL_RESOURCES_OBJECTSTORAGE_CLIENT_API_H_
