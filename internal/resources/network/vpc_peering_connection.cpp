/*
 * Handles the accept that follows the create of a peering connection. acceptsOnCreate turns the
 * planned flag into yes or no for both the stored model and the call, and the accept's result goes
 * back to the caller unread.
 */
#include "internal/resources/network/vpc_peering_connection.h"

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_network_vpc_peering_connection_api.h"

namespace network {

namespace types = tf::types;

bool acceptsOnCreate(const types::BoolValue& auto_accept) {
  return types::Known(auto_accept) ? auto_accept.ValueBool() : true;
}

void syncCreatedPeering(vpcPeeringConnectionModel& m, const gen::VpcPeeringConnection& connection,
                        tf::diag::Diagnostics& diags) {
  // An unknown or null flag is settled as true here, so none is left in the stored model.
  m.AutoAccept = types::BoolValue::Known(acceptsOnCreate(m.AutoAccept));
  resource_network_vpc_peering_connection::Sync(m, connection, diags);
}

std::optional<base::Result<gen::AcceptVpcPeeringConnectionResponse>> acceptCreatedPeering(
    const common::frameTools& t, const base::Context& ctx, const vpcPeeringConnectionModel& planned,
    const vpcPeeringConnectionModel& created) {
  if (!acceptsOnCreate(planned.AutoAccept)) return std::nullopt;
  // A failed call is returned inside the optional; nullopt means only that no call was made.
  return t.client.network->AcceptVpcPeeringConnectionWithResponse(ctx, planned.ProjectId.ValueString(),
                                                                  created.Id.ValueString());
}

}  // namespace network
