// The one unit of the images resources that sees the whole generated
// client: it forwards each operation of the area's view to it.
#include "internal/resources/images/client_api.h"

#include <utility>

#include "api/gen/compute.gen.h"
#include "api/gen/images.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace images {
namespace {

// Each override hands its arguments on unchanged and returns the generated client's Result as it
// came, so judging an answer is left to the caller. `override` ties each signature to clientAPI: a
// parameter changed there stops this class from compiling until it follows. The constructors and
// inner_ are inherited, and the class itself is local to this unit, reached only through
// NewClientAdapter.
class clientAdapter final : public common::clientAdapterBase<clientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  // The overrides declare no default for `editors`: a call through clientAPI that leaves it out
  // has already been given the interface's `{}` by the time it arrives here.
  base::Result<gen::GetImageResponse> GetImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const Editors& editors) const override {
    return inner_->API.GetImageWithResponse(ctx, project_id, image_id, editors);
  }
  // project_id and image_id are both string_views, so swapping them would still compile; their
  // order has to be kept by hand when a forward is added or edited.
  base::Result<gen::ShareImageResponse> ShareImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const gen::ImageShareRequest& body, const Editors& editors) const override {
    return inner_->API.ShareImageWithResponse(ctx, project_id, image_id, body, editors);
  }
  // The body has the same type as the one for sharing and does not say which of the two is meant;
  // the method called decides it.
  base::Result<gen::UnshareImageResponse> UnshareImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const gen::ImageShareRequest& body, const Editors& editors) const override {
    return inner_->API.UnshareImageWithResponse(ctx, project_id, image_id, body, editors);
  }
  // Nothing but the project is named by an argument, so whatever identifies the snapshot has to
  // travel in `body`.
  base::Result<gen::CreateImageFromSnapshotResponse> CreateImageFromSnapshotWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateImageFromSnapshotRequest& body, const Editors& editors) const override {
    return inner_->API.CreateImageFromSnapshotWithResponse(ctx, project_id, body, editors);
  }
  // Unlike the snapshot variant, the source is an argument of its own, placed between the project
  // and the body.
  base::Result<gen::CreateImageFromInstanceResponse> CreateImageFromInstanceWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view instance_id, const gen::CreateImageFromInstanceRequest& body, const Editors& editors) const override {
    return inner_->API.CreateImageFromInstanceWithResponse(ctx, project_id, instance_id, body, editors);
  }
  base::Result<gen::UpdateImageResponse> UpdateImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const gen::UpdateImageRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateImageWithResponse(ctx, project_id, image_id, body, editors);
  }
  // `params` goes on as the pointer it is, neither read nor checked for null here; what it points
  // to has to outlive the call.
  base::Result<gen::DeleteImageResponse> DeleteImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const gen::DeleteImageParams* params, const Editors& editors) const override {
    return inner_->API.DeleteImageWithResponse(ctx, project_id, image_id, params, editors);
  }
  base::Result<gen::PublishImageResponse> PublishImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const Editors& editors) const override {
    return inner_->API.PublishImageWithResponse(ctx, project_id, image_id, editors);
  }
  base::Result<gen::UnpublishImageResponse> UnpublishImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const Editors& editors) const override {
    return inner_->API.UnpublishImageWithResponse(ctx, project_id, image_id, editors);
  }
  // Deprecating carries a body, while its reverse below is told by the two ids alone.
  base::Result<gen::DeprecateImageResponse> DeprecateImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const gen::ImageDeprecateRequest& body, const Editors& editors) const override {
    return inner_->API.DeprecateImageWithResponse(ctx, project_id, image_id, body, editors);
  }
  base::Result<gen::UndeprecateImageResponse> UndeprecateImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const Editors& editors) const override {
    return inner_->API.UndeprecateImageWithResponse(ctx, project_id, image_id, editors);
  }
  base::Result<gen::DisableImageResponse> DisableImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const Editors& editors) const override {
    return inner_->API.DisableImageWithResponse(ctx, project_id, image_id, editors);
  }
  base::Result<gen::EnableImageResponse> EnableImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const Editors& editors) const override {
    return inner_->API.EnableImageWithResponse(ctx, project_id, image_id, editors);
  }
  // The second id is a recipe's here but a build's in the two operations below; the compiler sees
  // string_views in both places and does not tell them apart.
  base::Result<gen::BuildImageRecipeResponse> BuildImageRecipeWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view recipe_id, const Editors& editors) const override {
    return inner_->API.BuildImageRecipeWithResponse(ctx, project_id, recipe_id, editors);
  }
  base::Result<gen::GetImageBuildResponse> GetImageBuildWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view build_id, const Editors& editors) const override {
    return inner_->API.GetImageBuildWithResponse(ctx, project_id, build_id, editors);
  }
  base::Result<gen::CancelImageBuildResponse> CancelImageBuildWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view build_id, const Editors& editors) const override {
    return inner_->API.CancelImageBuildWithResponse(ctx, project_id, build_id, editors);
  }
  // Create and update of a recipe take the same request type; the update adds recipe_id to say
  // which recipe it changes.
  base::Result<gen::CreateImageRecipeResponse> CreateImageRecipeWithResponse(const base::Context& ctx, std::string_view project_id, const gen::ImageRecipeRequest& body, const Editors& editors) const override {
    return inner_->API.CreateImageRecipeWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetImageRecipeResponse> GetImageRecipeWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view recipe_id, const Editors& editors) const override {
    return inner_->API.GetImageRecipeWithResponse(ctx, project_id, recipe_id, editors);
  }
  base::Result<gen::UpdateImageRecipeResponse> UpdateImageRecipeWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view recipe_id, const gen::ImageRecipeRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateImageRecipeWithResponse(ctx, project_id, recipe_id, body, editors);
  }
  // As with an image's delete, the pointer is passed on unread, though its type is the recipe's
  // own.
  base::Result<gen::DeleteImageRecipeResponse> DeleteImageRecipeWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view recipe_id, const gen::DeleteImageRecipeParams* params, const Editors& editors) const override {
    return inner_->API.DeleteImageRecipeWithResponse(ctx, project_id, recipe_id, params, editors);
  }
};

}  // namespace

// The return type shows only a const clientAPI, so a resource holding the pointer sees none of the
// client's other operations. The argument is taken by value and moved on, which lets the adapter
// take over that reference to the client instead of adding one more.
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<clientAdapter>(std::move(inner));
}

void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  // Hands NewClientAdapter over as the factory, so the shared function can make this area's
  // adapter without naming its class. `client` is a reference, so the result lands in the
  // resource's own pointer.
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

}  // namespace images
