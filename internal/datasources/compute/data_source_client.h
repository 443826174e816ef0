// The provider's Client in the compute data sources, which hold it
// directly (the resources go through their adapter).
#ifndef VELMORA_INTERNAL_DATASOURCES_COMPUTE_DATA_SOURCE_CLIENT_H_
#define VELMORA_INTERNAL_DATASOURCES_COMPUTE_DATA_SOURCE_CLIENT_H_

#include <memory>

#include "framework/datasource/datasource.h"
#include "framework/diag/diagnostics.h"
#include "internal/velmoraclient/client.h"

namespace compute {

// The Configure of every compute data source: empty provider data leaves
// `client` alone, the provider's Client is stored in it, anything else adds
// "Internal" / "unexpected provider data type <T>".
void ConfigureDataSourceClient(const tf::datasource::ConfigureRequest& req, tf::datasource::ConfigureResponse& resp,
                               std::shared_ptr<const velmoraclient::Client>& client);

}  // namespace compute

#endif  // VELMORA_INTERNAL_DATASOURCES_COMPUTE_DATA_SOURCE_CLIENT_H_
