// The one unit of the tenancy data sources that sees the whole generated
// client: it forwards each operation of their view to it.
#include "internal/datasources/platform/data_source_client.h"

#include <utility>

#include "api/gen/tenancy.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace platform {
namespace {

// Implements the tenancy view by plain delegation: arguments go on in the same order and the
// Result comes back as it is, errors included. The inherited constructor receives the client that
// inner_ refers to.
class dataSourceClientAdapter final : public common::clientAdapterBase<dataSourceClientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  // Keyed by organization id, unlike the other two operations, which take a project id; both are
  // string_view, so the compiler will not notice a mix-up.
  base::Result<gen::GetOrganizationResponse> GetOrganizationWithResponse(const base::Context& ctx,
                                                                         std::string_view organization_id,
                                                                         const Editors& editors) const override {
    return inner_->API.GetOrganizationWithResponse(ctx, organization_id, editors);
  }
  base::Result<gen::GetProjectResponse> GetProjectWithResponse(const base::Context& ctx, std::string_view project_id,
                                                               const Editors& editors) const override {
    return inner_->API.GetProjectWithResponse(ctx, project_id, editors);
  }
  // Quotas are read by the project's id alone, in a request separate from the project's own
  // record.
  base::Result<gen::GetProjectQuotasResponse> GetProjectQuotasWithResponse(const base::Context& ctx,
                                                                           std::string_view project_id,
                                                                           const Editors& editors) const override {
    return inner_->API.GetProjectQuotasWithResponse(ctx, project_id, editors);
  }

};

}  // namespace

// The adapter takes over the shared pointer passed in, so the client lives at least as long as the
// adapter.
std::shared_ptr<const dataSourceClientAPI> NewDataSourceClientAdapter(
    std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<dataSourceClientAdapter>(std::move(inner));
}

void ConfigureDataSourceClient(const tf::datasource::ConfigureRequest& req, tf::datasource::ConfigureResponse& resp,
                               std::shared_ptr<const dataSourceClientAPI>& client) {
  // Passing the factory lets the shared configure code create this area's adapter and store it in
  // client.
  common::ConfigureClient(req, resp, client, NewDataSourceClientAdapter);
}

}  // namespace platform
