// velmora_network_floating_ip's state copy (the rest of the data source is
// generated from codegen/data_sources/network_floating_ip.yaml).
#include <string>
#include <utility>

#include "api/gen/network.gen.h"
#include "codegen/generated/data_source_network_floating_ip.h"
#include "codegen/generated/data_source_network_floating_ip_api.h"
#include "internal/datasources/network/network.h"

namespace network {

data_source_network_floating_ip::NetworkFloatingIpModel floatingIpFromAPI(
    const gen::FloatingIP& f, const data_source_network_floating_ip::NetworkFloatingIpModel& config,
    tf::diag::Diagnostics& diags) {
  data_source_network_floating_ip::NetworkFloatingIpModel m;
  data_source_network_floating_ip::Sync(m, f, diags);
  // An answer without the project keeps the configured one: the
  // attribute is required, and a null would contradict the
  // configuration.
  m.ProjectId = f.ProjectId ? tf::types::StringValue::Known(*f.ProjectId) : config.ProjectId;
  return m;
}

}  // namespace network
