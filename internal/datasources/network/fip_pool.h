// The network area's data source hooks; its data sources
// (velmora_network_vpc, _subnet, _security_group, _floating_ip, _nat_gateway
// and _fip_pool) are generated from codegen/data_sources.
#ifndef VELMORA_INTERNAL_DATASOURCES_NETWORK_NETWORK_H_
#define VELMORA_INTERNAL_DATASOURCES_NETWORK_NETWORK_H_

#include <string>

#include "api/gen/network.gen.h"
#include "codegen/generated/data_source_network_fip_pool.h"
#include "framework/diag/diagnostics.h"

namespace network {

// velmora_network_fip_pool's model of its read's answer (the frame's
// Convert): the one of the project's carve-outs that the configured region
// (none: every one) selects; none or several add "FIP pool not found" or
// "Ambiguous FIP pool".
data_source_network_fip_pool::NetworkFipPoolModel fipPoolOfRegion(
    const gen::ProjectFipPoolList& pools, const data_source_network_fip_pool::NetworkFipPoolModel& config,
    tf::diag::Diagnostics& diags);

// " in region \"<region>\"" for a region that is not empty, else "".
std::string regionSuffix(const std::string& region);

}  // namespace network

#endif  // VELMORA_INTERNAL_DATASOURCES_NETWORK_NETWORK_H_
