// The one unit of the images resources that sees the whole generated
// client: it forwards each operation of the area's view to it.
#include "internal/resources/images/client_api.h"

#include <utility>

#include "api/gen/images.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace images {
namespace {

class clientAdapter final : public common::clientAdapterBase<clientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  base::Result<gen::GetImageResponse> GetImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const Editors& editors) const override {
    return inner_->API.GetImageWithResponse(ctx, project_id, image_id, editors);
  }
  base::Result<gen::ShareImageResponse> ShareImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const gen::ImageShareRequest& body, const Editors& editors) const override {
    return inner_->API.ShareImageWithResponse(ctx, project_id, image_id, body, editors);
  }
  base::Result<gen::UnshareImageResponse> UnshareImageWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view image_id, const gen::ImageShareRequest& body, const Editors& editors) const override {
    return inner_->API.UnshareImageWithResponse(ctx, project_id, image_id, body, editors);
  }

};

}  // namespace

std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<clientAdapter>(std::move(inner));
}

void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

}  // namespace images
