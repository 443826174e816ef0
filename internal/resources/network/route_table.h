// velmora_network_route_table: one custom route table of a VPC. The create
// is stored from the platform's first answer (no wait); only `name` changes
// in place; Delete waits until the table answers 404; ImportState takes
// "<project_id>/<id>" (or "<id>" with a default project). The table's
// routes and subnets are the business of route_table_routes and
// route_table_association.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_ROUTE_TABLE_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_ROUTE_TABLE_H_

#include <memory>

#include "api/gen/network.gen.h"
#include "codegen/generated/resource_network_route_table.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace network {

using routeTableModel = resource_network_route_table::NetworkRouteTableModel;

std::unique_ptr<tf::resource::Resource> NewRouteTableResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                     const velmoraclient::WaitClock& clock);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_ROUTE_TABLE_H_
