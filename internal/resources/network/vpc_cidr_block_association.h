// velmora_network_vpc_cidr_block_association: one secondary IPv4 block of a
// VPC. It is no object of its own: Create calls the VPC's associate action,
// Delete its disassociate action (200 and 404 count as done, a 409 is an
// error), and Read keeps it only while the VPC lists the block exactly as
// configured. The id is "<vpc_id>/<cidr_block>"; no import, no update.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_CIDR_BLOCK_ASSOCIATION_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_CIDR_BLOCK_ASSOCIATION_H_

#include <memory>

#include "codegen/generated/resource_network_vpc_cidr_block_association.h"
#include "framework/resource/resource.h"
#include "framework/types/primitive.h"
#include "internal/resources/common/client_api.h"

namespace network {

using vpcCidrBlockAssociationModel = resource_network_vpc_cidr_block_association::NetworkVpcCidrBlockAssociationModel;

std::unique_ptr<tf::resource::Resource> NewVpcCidrBlockAssociationResourceForTest(
    std::shared_ptr<const common::clientAPI> client);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_CIDR_BLOCK_ASSOCIATION_H_
