#include "internal/resources/network/route_table.h"

#include <utility>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_network_route_table_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/wait.h"

namespace network {

namespace resource = tf::resource;

namespace {

// The delete waits until the table is gone; every other step is the
// description's.
struct routeTableShape : resource_network_route_table::Frame {
  static constexpr const char* kDelete = "Delete route table";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return deletedAndGone(ctx, t, "route table", m.Id.ValueString(), kAccepted202,
                          t.client.network->DeleteRouteTableWithResponse(ctx, m.ProjectId.ValueString(), m.Id.ValueString()),
                          [&](const base::Context& c) { return Get(t, c, m); });
  }
};

using routeTableResource = common::resourceFrame<routeTableShape>;

}  // namespace

std::unique_ptr<resource::Resource> NewRouteTableResource() { return std::make_unique<routeTableResource>(); }

std::unique_ptr<resource::Resource> NewRouteTableResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                 const velmoraclient::WaitClock& clock) {
  return std::make_unique<routeTableResource>(std::move(client), clock);
}

}  // namespace network
