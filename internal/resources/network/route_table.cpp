/*
 * Makes the route table resource by putting the generated description into the common frame,
 * adding no step of its own. Both factories build the same type and differ only in whether the
 * caller hands in a client and a clock.
 */
#include "internal/resources/network/route_table.h"

#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_network_route_table_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/network.h"

namespace network {

namespace resource = tf::resource;

namespace {

// Every step is the description's, the delete waiting until the table is
// gone.
using routeTableResource = common::resourceFrame<resource_network_route_table::Frame>;

}  // namespace

std::unique_ptr<resource::Resource> NewRouteTableResource() { return std::make_unique<routeTableResource>(); }

std::unique_ptr<resource::Resource> NewRouteTableResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                 const velmoraclient::WaitClock& clock) {
  // The delete's wait runs on the clock given here, so a test controls its pace.
  return std::make_unique<routeTableResource>(std::move(client), clock);
}

}  // namespace network
