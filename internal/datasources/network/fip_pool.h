// The hook of velmora_network_fip_pool, a generated data source.
#ifndef VELMORA_INTERNAL_DATASOURCES_NETWORK_FIP_POOL_H_
#define VELMORA_INTERNAL_DATASOURCES_NETWORK_FIP_POOL_H_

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

}  // namespace network

#endif  // VELMORA_INTERNAL_DATASOURCES_NETWORK_FIP_POOL_H_
