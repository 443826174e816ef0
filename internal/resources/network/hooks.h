// What the descriptions of the network resources bind beyond their generated
// steps (codegen/<type>.yaml, `hooks:`): the state copies that keep what an
// answer leaves out, the VPC's delete and the client VPN
// endpoint's plan rule, the client VPN target network's read, import and
// created state, and the steps of the route table and VPC CIDR block
// associations beyond their creates. None keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_HOOKS_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_HOOKS_H_

#include <string_view>

#include "api/gen/netadmin.gen.h"
#include "api/gen/network.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_client_vpn_endpoint.h"
#include "codegen/generated/resource_client_vpn_target_network.h"
#include "codegen/generated/resource_floating_ip.h"
#include "codegen/generated/resource_network_route_table_association.h"
#include "codegen/generated/resource_network_vpc_cidr_block_association.h"
#include "codegen/generated/resource_vpc.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/resource_frame.h"

namespace network {

// Switches the VPC's internet gateway off when the model holds it on (a
// failure only warns), then deletes the VPC and waits until it is gone.
base::Result<gen::DeleteVPCResponse> deleteVPC(const common::frameTools& t, const base::Context& ctx,
                                               const resource_vpc::VpcModel& model);

// Copies the platform's floating IP into `model`; an answer without a
// project keeps the one the model holds.
void syncFloatingIPState(resource_floating_ip::FloatingIpModel& model, const gen::FloatingIP& fip,
                         tf::diag::Diagnostics& diags);

// Copies the endpoint into `m`: the identifier into id and
// client_vpn_endpoint_id, nic_ids never null, subnet_ids and
// security_group_ids only while `m` holds them non-null (keeping `m`'s
// order for the same members).
void syncCVPNState(const base::Context& ctx, resource_client_vpn_endpoint::ClientVpnEndpointModel& m,
                   const gen::ClientVpnEndpoint& endpoint);

// Refuses a configured client_vpn_endpoint_id the apply could not keep
// (refuseForeignAlias).
void refuseForeignEndpointAlias(const base::Context& ctx, const tf::resource::ModifyPlanRequest& req,
                                tf::resource::ModifyPlanResponse& resp);

using clientVpnTargetNetworkModel = resource_client_vpn_target_network::ClientVpnTargetNetworkModel;

// Whether the association is still there (a disassociated one is gone,
// though the platform still shows it); then copies its subnet and state.
bool foundTargetNetwork(clientVpnTargetNetworkModel& m, const gen::ClientVpnTargetNetworkAssociation& a);

// Takes the import id as given: no white space trimmed, empty parts kept,
// no default project.
void importTargetNetwork(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                         tf::resource::ImportStateResponse& resp, std::string_view type_name);

// Copies the created association's id and state.
void syncCreatedTargetNetwork(clientVpnTargetNetworkModel& m, const gen::ClientVpnTargetNetworkAssociation& a);

// Gives the association its id, "<route_table_id>/<subnet_id>".
void syncRouteTableAssociation(resource_network_route_table_association::NetworkRouteTableAssociationModel& m,
                               const gen::RouteTable& table);

// Whether the table still lists the subnet; then syncs the id.
bool foundRouteTableAssociation(resource_network_route_table_association::NetworkRouteTableAssociationModel& m,
                                const gen::RouteTable& table);

// Calls the table's disassociate action for the subnet.
base::Result<gen::DisassociateRouteTableResponse> disassociateRouteTable(
    const common::frameTools& t, const base::Context& ctx,
    const resource_network_route_table_association::NetworkRouteTableAssociationModel& m);

// A 409 means the subnet is bound elsewhere already (a replacement that
// associated it first): nothing of this association is left.
bool routeTableDisassociated(int status);

// Gives the association its id, "<vpc_id>/<cidr_block>".
void syncCidrBlockAssociation(resource_network_vpc_cidr_block_association::NetworkVpcCidrBlockAssociationModel& m,
                              const gen::VPC& vpc);

// Whether the VPC still lists the block byte for byte; then syncs the id.
bool foundCidrBlockAssociation(resource_network_vpc_cidr_block_association::NetworkVpcCidrBlockAssociationModel& m,
                               const gen::VPC& vpc);

// Calls the VPC's disassociate action for the block.
base::Result<gen::DisassociateVpcCidrBlockResponse> disassociateCidrBlock(
    const common::frameTools& t, const base::Context& ctx,
    const resource_network_vpc_cidr_block_association::NetworkVpcCidrBlockAssociationModel& m);

// A 409 (subnets still carved from the block) keeps the association.
bool cidrBlockDisassociated(int status);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_HOOKS_H_
