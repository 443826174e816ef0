// velmora_network_vpc_peering_connection: a peering of two VPCs, accepted
// once created unless the plan's auto_accept is false; the hooks of its
// generated unit.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_PEERING_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_PEERING_H_

#include <optional>

#include "api/gen/network.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_network_vpc_peering_connection.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/resource_frame.h"

namespace network {

using vpcPeeringModel = resource_network_vpc_peering_connection::NetworkVpcPeeringConnectionModel;

// Whether the create is followed by the accept: unless the plan's
// auto_accept is false.
bool acceptsAfterCreate(const tf::types::BoolValue& auto_accept);

// The created copy: auto_accept the choice acceptsAfterCreate made, then the
// record's.
void syncCreatedPeering(vpcPeeringModel& m, const gen::VpcPeeringConnection& r, tf::diag::Diagnostics& diags);

// After the create, when acceptsAfterCreate: the accept of the new
// connection in the plan's project, and the connection it answered; nullopt
// for none, or with the error ("Accept VPC peering connection") of an accept
// that failed, the connection staying tracked.
std::optional<gen::VpcPeeringConnection> acceptCreatedPeering(const common::frameTools& t, const base::Context& ctx,
                                                              const vpcPeeringModel& planned,
                                                              const vpcPeeringModel& created,
                                                              tf::diag::Diagnostics& diags);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_PEERING_H_
