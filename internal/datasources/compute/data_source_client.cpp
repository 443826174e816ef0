#include "internal/datasources/compute/data_source_client.h"

#include "internal/velmoraclient/provider_data.h"

namespace compute {

void ConfigureDataSourceClient(const tf::datasource::ConfigureRequest& req, tf::datasource::ConfigureResponse& resp,
                               std::shared_ptr<const velmoraclient::Client>& client) {
  if (auto inner = velmoraclient::ClientFromProviderData(req.provider_data, resp.diagnostics)) client = std::move(inner);
}

}  // namespace compute
