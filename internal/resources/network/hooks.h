// What the descriptions of the network resources bind beyond their generated
// steps (codegen/<type>.yaml, `hooks:`): the state copies that add the owner
// or keep what an answer leaves out, the VPC's delete and the client VPN
// endpoint's plan rule. None keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_HOOKS_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_HOOKS_H_

#include "api/gen/netadmin.gen.h"
#include "api/gen/network.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_client_vpn_endpoint.h"
#include "codegen/generated/resource_floating_ip.h"
#include "codegen/generated/resource_security_group.h"
#include "codegen/generated/resource_vpc.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/resource_frame.h"

namespace network {

// Copies the platform's VPC into `model`. description and arn are known when
// present (even empty), transit_ip and dhcp_options_id only when not empty;
// a planned "" description or empty tags map the answer leaves out stays.
void syncVPCState(resource_vpc::VpcModel& model, const gen::VPC& vpc, tf::diag::Diagnostics& diags);

// Switches the VPC's internet gateway off when the model holds it on (a
// failure only warns), then deletes the VPC and waits until it is gone.
base::Result<gen::DeleteVPCResponse> deleteVPC(const common::frameTools& t, const base::Context& ctx,
                                               const resource_vpc::VpcModel& model);

// Copies the platform's group into `model` (the generated copy, and the
// owner); the rules it reports are not this resource's.
void syncSGState(resource_security_group::SecurityGroupModel& model, const gen::SecurityGroup& group,
                 tf::diag::Diagnostics& diags);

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

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_HOOKS_H_
