// The database data sources' view of the provider's configured client: the
// two catalogue operations and the error text of an unexpected response.
// Only the operations' names are seen here; data_source_client.cpp adapts the
// generated client to it.
#ifndef VELMORA_INTERNAL_DATASOURCES_DB_DATA_SOURCE_CLIENT_H_
#define VELMORA_INTERNAL_DATASOURCES_DB_DATA_SOURCE_CLIENT_H_

#include <memory>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/datasource/datasource.h"
#include "internal/resources/common/client_base.h"

namespace db {

class dataSourceClientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  virtual base::Result<gen::ListDBEngineVersionsResponse> ListDBEngineVersionsWithResponse(
      const base::Context& ctx, const gen::ListDBEngineVersionsParams* params, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::ListDBInstanceClassesResponse> ListDBInstanceClassesWithResponse(
      const base::Context& ctx, const Editors& editors = {}) const = 0;
};

// The view over the provider's Client (data_source_client.cpp).
std::shared_ptr<const dataSourceClientAPI> NewDataSourceClientAdapter(
    std::shared_ptr<const velmoraclient::Client> inner);

// The Configure of both data sources: no provider data leaves `client`
// alone, the provider's Client becomes an adapter in it, anything else adds
// "Internal" / "unexpected provider data type <T>".
void ConfigureDataSourceClient(const tf::datasource::ConfigureRequest& req, tf::datasource::ConfigureResponse& resp,
                               std::shared_ptr<const dataSourceClientAPI>& client);

}  // namespace db

#endif  // VELMORA_INTERNAL_DATASOURCES_DB_DATA_SOURCE_CLIENT_H_
