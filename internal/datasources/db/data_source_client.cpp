// The one unit of the database data sources that sees the whole generated
// client: it forwards each operation of their view to it.
#include "internal/datasources/db/data_source_client.h"

#include <utility>

#include "api/gen/database.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace db {
namespace {

// Holds no logic of its own: the inherited constructor takes the provider's client, and each
// override passes its arguments on and returns the result unchanged, errors included.
class dataSourceClientAdapter final : public common::clientAdapterBase<dataSourceClientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;
  // The default for `editors` exists only in the interface, so a call on this class directly has
  // to pass them.
  base::Result<gen::ListDBEngineVersionsResponse> ListDBEngineVersionsWithResponse(const base::Context& ctx, const gen::ListDBEngineVersionsParams* params, const Editors& editors) const override {
    return inner_->API.ListDBEngineVersionsWithResponse(ctx, params, editors);
  }
  base::Result<gen::ListDBInstanceClassesResponse> ListDBInstanceClassesWithResponse(const base::Context& ctx, const Editors& editors) const override {
    return inner_->API.ListDBInstanceClassesWithResponse(ctx, editors);
  }

};

}  // namespace

// Visible outside this unit, unlike the adapter class, so callers can build the view without
// seeing the generated client.
std::shared_ptr<const dataSourceClientAPI> NewDataSourceClientAdapter(
    std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<dataSourceClientAdapter>(std::move(inner));
}

void ConfigureDataSourceClient(const tf::datasource::ConfigureRequest& req, tf::datasource::ConfigureResponse& resp,
                               std::shared_ptr<const dataSourceClientAPI>& client) {
  // The factory is passed, not called: ConfigureClient decides from the provider data whether an
  // adapter is needed.
  common::ConfigureClient(req, resp, client, NewDataSourceClientAdapter);
}

}  // namespace db
