// velmora_network_vpc_cidr_block_association: one secondary IPv4 block of a
// VPC. It is no object of its own: Create calls the VPC's associate action,
// Delete its disassociate action (200 and 404 count as done, a 409 is an
// error), and Read keeps it only while the VPC lists the block exactly as
// configured. The id is "<vpc_id>/<cidr_block>"; no import, no update.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_CIDR_BLOCK_ASSOCIATION_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_CIDR_BLOCK_ASSOCIATION_H_

#include <memory>
#include <tuple>

#include "framework/resource/resource.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/client_api.h"

namespace network {

struct vpcCidrBlockAssociationModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue VPCID;
  tf::types::StringValue CIDRBlock;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &vpcCidrBlockAssociationModel::ID},
      tf::types::Field{"project_id", &vpcCidrBlockAssociationModel::ProjectID},
      tf::types::Field{"vpc_id", &vpcCidrBlockAssociationModel::VPCID},
      tf::types::Field{"cidr_block", &vpcCidrBlockAssociationModel::CIDRBlock}};
};

std::unique_ptr<tf::resource::Resource> NewVpcCidrBlockAssociationResourceForTest(
    std::shared_ptr<const common::clientAPI> client);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_CIDR_BLOCK_ASSOCIATION_H_
