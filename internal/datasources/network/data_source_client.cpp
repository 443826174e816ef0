// The one unit of the network data sources that sees the whole generated
// client: it forwards each operation of their view to it.
#include "internal/datasources/network/data_source_client.h"

#include <utility>

#include "api/gen/network.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace network {
namespace {

// Concrete side of the view. Each override hands its arguments to the generated client in the same
// order and returns the Result untouched, so errors and HTTP statuses are left for the caller to
// interpret. The client is reached through inner_, which the base class holds; the inherited
// constructor sets it.
class dataSourceClientAdapter final : public common::clientAdapterBase<dataSourceClientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  // The empty default for editors is declared only on the interface. Default arguments follow the
  // static type, so a caller may leave editors out only when calling through dataSourceClientAPI.
  base::Result<gen::GetVPCResponse> GetVPCWithResponse(const base::Context& ctx, std::string_view project_id,
                                                       std::string_view vpc_id, const Editors& editors) const override {
    return inner_->API.GetVPCWithResponse(ctx, project_id, vpc_id, editors);
  }
  base::Result<gen::GetSubnetResponse> GetSubnetWithResponse(const base::Context& ctx, std::string_view project_id,
                                                             std::string_view subnet_id,
                                                             const Editors& editors) const override {
    return inner_->API.GetSubnetWithResponse(ctx, project_id, subnet_id, editors);
  }
  // Project id and object id are both string_view, so swapping them would still compile; keep the
  // project first, as in the interface.
  base::Result<gen::GetSecurityGroupResponse> GetSecurityGroupWithResponse(const base::Context& ctx,
                                                                           std::string_view project_id,
                                                                           std::string_view security_group_id,
                                                                           const Editors& editors) const override {
    return inner_->API.GetSecurityGroupWithResponse(ctx, project_id, security_group_id, editors);
  }
  base::Result<gen::GetFloatingIPResponse> GetFloatingIPWithResponse(const base::Context& ctx,
                                                                     std::string_view project_id,
                                                                     std::string_view floating_ip_id,
                                                                     const Editors& editors) const override {
    return inner_->API.GetFloatingIPWithResponse(ctx, project_id, floating_ip_id, editors);
  }
  base::Result<gen::GetNATGatewayResponse> GetNATGatewayWithResponse(const base::Context& ctx,
                                                                     std::string_view project_id,
                                                                     std::string_view nat_gateway_id,
                                                                     const Editors& editors) const override {
    return inner_->API.GetNATGatewayWithResponse(ctx, project_id, nat_gateway_id, editors);
  }
  // The one read here without an object id: it answers with the project's list of carve-outs, and
  // choosing among them is left to fipPoolOfRegion.
  base::Result<gen::GetProjectFipPoolsResponse> GetProjectFipPoolsWithResponse(const base::Context& ctx,
                                                                               std::string_view project_id,
                                                                               const Editors& editors) const override {
    return inner_->API.GetProjectFipPoolsWithResponse(ctx, project_id, editors);
  }
};

}  // namespace

// The result is handed out as the const interface, which is why the overrides are const. Moving
// inner passes the caller's share of the client on without another reference count change.
std::shared_ptr<const dataSourceClientAPI> NewDataSourceClientAdapter(
    std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<dataSourceClientAdapter>(std::move(inner));
}

void ConfigureDataSourceClient(const tf::datasource::ConfigureRequest& req, tf::datasource::ConfigureResponse& resp,
                               std::shared_ptr<const dataSourceClientAPI>& client) {
  // The factory goes along as an argument, so the shared helper can build this area's adapter
  // without naming its type.
  common::ConfigureClient(req, resp, client, NewDataSourceClientAdapter);
}

}  // namespace network
