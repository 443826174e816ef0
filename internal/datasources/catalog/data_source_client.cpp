// The one unit of the catalog data sources that sees the whole generated
// client: it forwards each operation of their view to it.
#include "internal/datasources/catalog/data_source_client.h"

#include <utility>

#include "api/gen/tenancy.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace catalog {
namespace {

// Inherits its constructor and the pointer inner_ from the base and adds no fields, so each call
// goes straight to the wrapped client and comes back with its result or error unchanged.
class dataSourceClientAdapter final : public common::clientAdapterBase<dataSourceClientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  base::Result<gen::ListRegionsResponse> ListRegionsWithResponse(const base::Context& ctx,
                                                                 const Editors& editors) const override {
    return inner_->API.ListRegionsWithResponse(ctx, editors);
  }
  base::Result<gen::ListAvailabilityZonesResponse> ListAvailabilityZonesWithResponse(
      const base::Context& ctx, std::string_view region_name, const Editors& editors) const override {
    return inner_->API.ListAvailabilityZonesWithResponse(ctx, region_name, editors);
  }

};

}  // namespace

std::shared_ptr<const dataSourceClientAPI> NewDataSourceClientAdapter(
    std::shared_ptr<const velmoraclient::Client> inner) {
  // Moving the pointer hands this reference on to the adapter, which then shares ownership of the
  // provider's client.
  return std::make_shared<dataSourceClientAdapter>(std::move(inner));
}

void ConfigureDataSourceClient(const tf::datasource::ConfigureRequest& req, tf::datasource::ConfigureResponse& resp,
                               std::shared_ptr<const dataSourceClientAPI>& client) {
  // The factory goes along as an argument because the shared ConfigureClient can't know this
  // area's view; client is passed by reference so that the data source's own pointer is what gets
  // set.
  common::ConfigureClient(req, resp, client, NewDataSourceClientAdapter);
}

}  // namespace catalog
