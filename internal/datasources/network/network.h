// The network area's hand-written data source and hooks; the rest of its data
// sources (velmora_network_vpc, _subnet, _security_group, _floating_ip and
// _nat_gateway) are generated whole from codegen/data_sources.
#ifndef VELMORA_INTERNAL_DATASOURCES_NETWORK_NETWORK_H_
#define VELMORA_INTERNAL_DATASOURCES_NETWORK_NETWORK_H_

#include <memory>
#include <string>

#include "api/gen/network.models.gen.h"
#include "codegen/generated/data_source_network_floating_ip.h"
#include "framework/datasource/datasource.h"
#include "framework/diag/diagnostics.h"

namespace network {

std::unique_ptr<tf::datasource::DataSource> NewFipPoolDataSource();

// " in region \"<region>\"" for a region that is not empty, else "".
std::string regionSuffix(const std::string& region);

// velmora_network_floating_ip's state: the record's, the project the
// configured one when the answer leaves it out.
data_source_network_floating_ip::NetworkFloatingIpModel floatingIpFromAPI(
    const gen::FloatingIP& f, const data_source_network_floating_ip::NetworkFloatingIpModel& config,
    tf::diag::Diagnostics& diags);

}  // namespace network

#endif  // VELMORA_INTERNAL_DATASOURCES_NETWORK_NETWORK_H_
