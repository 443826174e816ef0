// The one unit of the compute data sources that sees the whole generated
// client: it forwards each operation of their view to it.
#include "internal/datasources/compute/data_source_client.h"

#include <utility>

#include "api/gen/hosts.gen.h"
#include "api/gen/images.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace compute {
namespace {

// Gets its constructor and inner_ from the base and keeps nothing else, so one adapter can serve
// several data sources. Results and errors pass through as the client gives them; turning them
// into diagnostics is left to the reads.
class dataSourceClientAdapter final : public common::clientAdapterBase<dataSourceClientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  base::Result<gen::GetImageResponse> GetImageWithResponse(const base::Context& ctx, std::string_view project_id,
                                                           std::string_view image_id,
                                                           const Editors& editors) const override {
    return inner_->API.GetImageWithResponse(ctx, project_id, image_id, editors);
  }
  // The filter pointer is handed on as it came, without a check or a copy here, so what it points
  // to must stay alive for the call.
  base::Result<gen::ListImagesResponse> ListImagesWithResponse(const base::Context& ctx, std::string_view project_id,
                                                               const gen::ListImagesParams* params,
                                                               const Editors& editors) const override {
    return inner_->API.ListImagesWithResponse(ctx, project_id, params, editors);
  }
  // Takes no project, unlike the two image reads: an instance type is looked up by its name alone.
  base::Result<gen::GetInstanceTypeResponse> GetInstanceTypeWithResponse(const base::Context& ctx,
                                                                         std::string_view instance_type_name,
                                                                         const Editors& editors) const override {
    return inner_->API.GetInstanceTypeWithResponse(ctx, instance_type_name, editors);
  }

};

}  // namespace

std::shared_ptr<const dataSourceClientAPI> NewDataSourceClientAdapter(
    std::shared_ptr<const velmoraclient::Client> inner) {
  // The adapter becomes a co-owner of the client, so the client lives at least as long as the
  // view.
  return std::make_shared<dataSourceClientAdapter>(std::move(inner));
}

void ConfigureDataSourceClient(const tf::datasource::ConfigureRequest& req, tf::datasource::ConfigureResponse& resp,
                               std::shared_ptr<const dataSourceClientAPI>& client) {
  // Passes this area's factory so that the shared configure step can store a compute view in the
  // caller's pointer.
  common::ConfigureClient(req, resp, client, NewDataSourceClientAdapter);
}

}  // namespace compute
