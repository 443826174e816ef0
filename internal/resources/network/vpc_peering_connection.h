// velmora_network_vpc_peering_connection: a peering connection requested
// from one VPC to another and, unless `auto_accept` is false, accepted at
// once. Nothing changes in place; Delete waits until the connection answers
// 404; ImportState takes "<project_id>/<id>" (or "<id>"). A connection
// whose accept fails is stored with the error, so that Terraform taints it.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_PEERING_CONNECTION_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_PEERING_CONNECTION_H_

#include <memory>
#include <tuple>

#include "api/gen/network.gen.h"
#include "framework/resource/resource.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/client_api.h"
#include "internal/velmoraclient/wait_clock.h"

namespace network {

struct vpcPeeringConnectionModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue RequesterVPCID;
  tf::types::StringValue AccepterVPCID;
  tf::types::BoolValue AutoAccept;
  tf::types::StringValue State;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &vpcPeeringConnectionModel::ID},
      tf::types::Field{"project_id", &vpcPeeringConnectionModel::ProjectID},
      tf::types::Field{"requester_vpc_id", &vpcPeeringConnectionModel::RequesterVPCID},
      tf::types::Field{"accepter_vpc_id", &vpcPeeringConnectionModel::AccepterVPCID},
      tf::types::Field{"auto_accept", &vpcPeeringConnectionModel::AutoAccept},
      tf::types::Field{"state", &vpcPeeringConnectionModel::State}};
};

// Copies id, projectId, requesterVpcId, accepterVpcId and state as known
// strings; `auto_accept` is left alone.
void peeringAPIToModel(const gen::VpcPeeringConnection& connection, vpcPeeringConnectionModel& model);

// Whether the create accepts the connection: the planned `auto_accept` when
// known, else true.
bool acceptsOnCreate(const tf::types::BoolValue& auto_accept);

std::unique_ptr<tf::resource::Resource> NewVpcPeeringConnectionResourceForTest(
    std::shared_ptr<const common::clientAPI> client, const velmoraclient::WaitClock& clock);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_PEERING_CONNECTION_H_
