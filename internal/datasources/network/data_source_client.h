// The network data sources' view of the provider's configured client: the
// six reads they make and the error text of an unexpected answer. Only the
// operations' names are seen here; data_source_client.cpp adapts the
// generated client to it.
#ifndef VELMORA_INTERNAL_DATASOURCES_NETWORK_DATA_SOURCE_CLIENT_H_
#define VELMORA_INTERNAL_DATASOURCES_NETWORK_DATA_SOURCE_CLIENT_H_

#include <memory>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/datasource/datasource.h"
#include "internal/resources/common/client_base.h"

namespace network {

class dataSourceClientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  virtual base::Result<gen::GetVPCResponse> GetVPCWithResponse(const base::Context& ctx, std::string_view project_id,
                                                               std::string_view vpc_id,
                                                               const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetSubnetResponse> GetSubnetWithResponse(const base::Context& ctx,
                                                                     std::string_view project_id,
                                                                     std::string_view subnet_id,
                                                                     const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetSecurityGroupResponse> GetSecurityGroupWithResponse(
      const base::Context& ctx, std::string_view project_id, std::string_view security_group_id,
      const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetFloatingIPResponse> GetFloatingIPWithResponse(const base::Context& ctx,
                                                                             std::string_view project_id,
                                                                             std::string_view floating_ip_id,
                                                                             const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetNATGatewayResponse> GetNATGatewayWithResponse(const base::Context& ctx,
                                                                             std::string_view project_id,
                                                                             std::string_view nat_gateway_id,
                                                                             const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetProjectFipPoolsResponse> GetProjectFipPoolsWithResponse(
      const base::Context& ctx, std::string_view project_id, const Editors& editors = {}) const = 0;
};

// The view over the provider's Client.
std::shared_ptr<const dataSourceClientAPI> NewDataSourceClientAdapter(
    std::shared_ptr<const velmoraclient::Client> inner);

// The Configure of every network data source: empty provider data leaves
// `client` alone, the provider's Client becomes an adapter in it, anything
// else adds "Internal" / "unexpected provider data type <T>".
void ConfigureDataSourceClient(const tf::datasource::ConfigureRequest& req, tf::datasource::ConfigureResponse& resp,
                               std::shared_ptr<const dataSourceClientAPI>& client);

}  // namespace network

#endif  // VELMORA_INTERNAL_DATASOURCES_NETWORK_DATA_SOURCE_CLIENT_H_
