// The images resources' view of the provider's configured client: the
// operations they call, the default project and the error text of an
// unexpected response. Only the operations' names are seen here; a unit
// that calls one includes api/gen/images.gen.h. The adapter over the
// generated ClientWithResponses is the one unit that sees the whole client.
#ifndef VELMORA_INTERNAL_RESOURCES_IMAGES_CLIENT_API_H_
#define VELMORA_INTERNAL_RESOURCES_IMAGES_CLIENT_API_H_

#include <memory>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_base.h"

namespace images {

// Every operation is pure virtual and const, so a resource depends on this view alone and another
// implementation, such as a test's fake, can take the adapter's place. The operations share one
// shape: the context, then the project, then further ids, then a body or params where there is
// one, and `editors` last. Answers come back in a base::Result, which can hold a failure instead
// of a response, so a caller has to check it before reading. An operation added here needs its
// override in clientAdapter, which otherwise stays abstract and cannot be constructed.
class clientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  // The default for `editors` belongs in this declaration: C++ picks default arguments by the
  // static type of the call, so it applies to calls through clientAPI whatever class implements
  // them.
  virtual base::Result<gen::GetImageResponse> GetImageWithResponse(const base::Context& ctx,
                                                                   std::string_view project_id,
                                                                   std::string_view image_id,
                                                                   const Editors& editors = {}) const = 0;
  // The body is a const reference, so a caller cannot leave it out.
  virtual base::Result<gen::ShareImageResponse> ShareImageWithResponse(const base::Context& ctx,
                                                                       std::string_view project_id,
                                                                       std::string_view image_id,
                                                                       const gen::ImageShareRequest& body,
                                                                       const Editors& editors = {}) const = 0;
  // Takes the same ImageShareRequest as ShareImageWithResponse, so one request value fits either
  // call.
  virtual base::Result<gen::UnshareImageResponse> UnshareImageWithResponse(const base::Context& ctx,
                                                                           std::string_view project_id,
                                                                           std::string_view image_id,
                                                                           const gen::ImageShareRequest& body,
                                                                           const Editors& editors = {}) const = 0;
  // There is no image id to pass, as the image is yet to be made.
  virtual base::Result<gen::CreateImageFromSnapshotResponse> CreateImageFromSnapshotWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateImageFromSnapshotRequest& body,
      const Editors& editors = {}) const = 0;
  // Two ids of the same type stand side by side: the project's first, then the instance's.
  virtual base::Result<gen::CreateImageFromInstanceResponse> CreateImageFromInstanceWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view instance_id, const gen::CreateImageFromInstanceRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateImageResponse> UpdateImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const gen::UpdateImageRequest& body,
      const Editors& editors = {}) const = 0;
  // `params` has no default, unlike `editors`, so each caller has to decide what to pass.
  virtual base::Result<gen::DeleteImageResponse> DeleteImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const gen::DeleteImageParams* params,
      const Editors& editors = {}) const = 0;
  // Publishing and unpublishing take the same arguments and no body, so the choice of method is
  // the whole request.
  virtual base::Result<gen::PublishImageResponse> PublishImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UnpublishImageResponse> UnpublishImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id,
      const Editors& editors = {}) const = 0;
  // The only operation among the publish, deprecate and disable pairs that takes a body; its
  // reverse needs just the ids.
  virtual base::Result<gen::DeprecateImageResponse> DeprecateImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const gen::ImageDeprecateRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UndeprecateImageResponse> UndeprecateImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DisableImageResponse> DisableImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::EnableImageResponse> EnableImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id,
      const Editors& editors = {}) const = 0;
  // Starts from a recipe's id, whereas reading or cancelling a build takes a build_id; a caller
  // that goes on to follow the build must not reuse the recipe's id there.
  virtual base::Result<gen::BuildImageRecipeResponse> BuildImageRecipeWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view recipe_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetImageBuildResponse> GetImageBuildWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view build_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::CancelImageBuildResponse> CancelImageBuildWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view build_id,
      const Editors& editors = {}) const = 0;
  // One request type serves both create and update of a recipe, while an image's update has a type
  // of its own; a field added to ImageRecipeRequest therefore reaches both calls.
  virtual base::Result<gen::CreateImageRecipeResponse> CreateImageRecipeWithResponse(const base::Context& ctx, std::string_view project_id, const gen::ImageRecipeRequest& body,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetImageRecipeResponse> GetImageRecipeWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view recipe_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateImageRecipeResponse> UpdateImageRecipeWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view recipe_id, const gen::ImageRecipeRequest& body,
      const Editors& editors = {}) const = 0;
  // Takes DeleteImageRecipeParams where an image's delete takes DeleteImageParams, again as a
  // pointer without a default.
  virtual base::Result<gen::DeleteImageRecipeResponse> DeleteImageRecipeWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view recipe_id, const gen::DeleteImageRecipeParams* params,
      const Editors& editors = {}) const = 0;
};

// The clientAPI over the provider's Client (client_api.cpp).
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner);

// Configure of every images resource: without provider data nothing
// happens; with the provider's Client, `client` becomes an adapter over it;
// other data adds "Internal" / "unexpected provider data type <T>".
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client);

}  // namespace images

#endif  // VELMORA_INTERNAL_RESOURCES_IMAGES_CLIENT_API_H_
