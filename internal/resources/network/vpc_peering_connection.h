// velmora_network_vpc_peering_connection: a peering connection requested
// from one VPC to another and, unless `auto_accept` is false, accepted at
// once. Nothing changes in place; Delete waits until the connection answers
// 404; ImportState takes "<project_id>/<id>" (or "<id>"). A connection
// whose accept fails is stored with the error, so that Terraform taints it.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_PEERING_CONNECTION_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_PEERING_CONNECTION_H_

#include <memory>

#include "api/gen/network.gen.h"
#include "codegen/generated/resource_network_vpc_peering_connection.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace network {

using vpcPeeringConnectionModel = resource_network_vpc_peering_connection::NetworkVpcPeeringConnectionModel;

// Whether the create accepts the connection: the planned `auto_accept` when
// known, else true.
bool acceptsOnCreate(const tf::types::BoolValue& auto_accept);

std::unique_ptr<tf::resource::Resource> NewVpcPeeringConnectionResourceForTest(
    std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_PEERING_CONNECTION_H_
