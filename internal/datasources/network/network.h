// The network area's data source hooks; its data sources
// (velmora_network_vpc, _subnet, _security_group, _floating_ip, _nat_gateway
// and _fip_pool) are generated from codegen/data_sources.
#ifndef VELMORA_INTERNAL_DATASOURCES_NETWORK_NETWORK_H_
#define VELMORA_INTERNAL_DATASOURCES_NETWORK_NETWORK_H_

#include <string>

#include "base/context.h"
#include "codegen/generated/data_source_network_fip_pool.h"
#include "framework/datasource/datasource.h"
#include "internal/resources/common/client_api.h"

namespace network {

// velmora_network_fip_pool's read: the project's carve-outs, of which the
// configured region (none: every one) must select exactly one.
void readFipPool(const common::clientAPI& client, const base::Context& ctx,
                 const data_source_network_fip_pool::NetworkFipPoolModel& config, tf::datasource::ReadResponse& resp);

// " in region \"<region>\"" for a region that is not empty, else "".
std::string regionSuffix(const std::string& region);

}  // namespace network

#endif  // VELMORA_INTERNAL_DATASOURCES_NETWORK_NETWORK_H_
