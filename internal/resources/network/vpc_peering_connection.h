// velmora_network_vpc_peering_connection
// (codegen/network_vpc_peering_connection.yaml): a peering connection
// requested from one VPC to another and, unless `auto_accept` is false,
// accepted at once, by the area's step after the create. A connection whose
// accept fails is stored with the error, so that Terraform taints it.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_PEERING_CONNECTION_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_PEERING_CONNECTION_H_

#include <optional>

#include "api/gen/network.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_network_vpc_peering_connection.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/resource_frame.h"

namespace network {

using vpcPeeringConnectionModel = resource_network_vpc_peering_connection::NetworkVpcPeeringConnectionModel;

// Whether the create accepts the connection: the planned `auto_accept` when
// known, else true.
bool acceptsOnCreate(const tf::types::BoolValue& auto_accept);

// Copies the created connection into `m`, `auto_accept` made the known
// choice acceptsOnCreate makes of the plan's.
void syncCreatedPeering(vpcPeeringConnectionModel& m, const gen::VpcPeeringConnection& connection,
                        tf::diag::Diagnostics& diags);

// After the create: the accept of the new connection in the plan's project,
// unless the plan says not to (nullopt).
std::optional<base::Result<gen::AcceptVpcPeeringConnectionResponse>> acceptCreatedPeering(
    const common::frameTools& t, const base::Context& ctx, const vpcPeeringConnectionModel& planned,
    const vpcPeeringConnectionModel& created);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_PEERING_CONNECTION_H_
