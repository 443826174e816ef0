// The one unit of the network resources that sees the whole generated
// client: it forwards each operation of the area's view to it.
#include "internal/resources/network/client_api.h"

#include <utility>

#include "api/gen/dns.gen.h"
#include "api/gen/netadmin.gen.h"
#include "api/gen/network.gen.h"
#include "internal/resources/common/client_adapter.h"

namespace network {
namespace {

// Implements clientAPI by handing each call to the member of the same name on inner_->API and
// returning its Result untouched, so no response is inspected here. Arguments go through in order
// and unchecked. The inherited constructors let NewClientAdapter build an adapter straight from a
// client pointer. The class must stay in step with clientAPI: a signature that drifts is rejected
// by override, and an operation left out keeps the class abstract, so the make_shared in
// NewClientAdapter stops compiling.
class clientAdapter final : public common::clientAdapterBase<clientAPI> {
 public:
  using clientAdapterBase::clientAdapterBase;

  // editors has no default here; the `= {}` sits on the clientAPI declaration. Default arguments
  // follow the static type of the call, so code holding a clientAPI may leave editors out, while a
  // call on a clientAdapter itself would have to pass it.
  base::Result<gen::CreateVPCResponse> CreateVPCWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateVPCRequest& body, const Editors& editors) const override {
    return inner_->API.CreateVPCWithResponse(ctx, project_id, body, editors);
  }
  // Both ids are string_views, so exchanging them in the forwarding call would still compile and
  // would send the project's id where the VPC's belongs. Keep project_id first, then the id of the
  // record.
  base::Result<gen::GetVPCResponse> GetVPCWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view vpc_id, const Editors& editors) const override {
    return inner_->API.GetVPCWithResponse(ctx, project_id, vpc_id, editors);
  }
  // The one operation here that takes both params and a body, with params first. The pointer is
  // handed on without being dereferenced, so a null params reaches the generated client as null
  // and is interpreted there.
  base::Result<gen::UpdateVPCResponse> UpdateVPCWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view vpc_id, const gen::UpdateVPCParams* params, const gen::UpdateVPCRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateVPCWithResponse(ctx, project_id, vpc_id, params, body, editors);
  }
  // A delete has no body, so its typed options travel in params. As with the update, the adapter
  // passes the pointer along without reading it, and the pointed-to record stays the caller's.
  base::Result<gen::DeleteVPCResponse> DeleteVPCWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view vpc_id, const gen::DeleteVPCParams* params, const Editors& editors) const override {
    return inner_->API.DeleteVPCWithResponse(ctx, project_id, vpc_id, params, editors);
  }
  // Only the project is a separate argument. Whatever else places the new subnet has to be filled
  // into the body by the caller, since the adapter adds nothing to it.
  base::Result<gen::CreateSubnetResponse> CreateSubnetWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateSubnetRequest& body, const Editors& editors) const override {
    return inner_->API.CreateSubnetWithResponse(ctx, project_id, body, editors);
  }
  // The subnet is found by project and its own id; no VPC id is needed to read it back.
  base::Result<gen::GetSubnetResponse> GetSubnetWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view subnet_id, const Editors& editors) const override {
    return inner_->API.GetSubnetWithResponse(ctx, project_id, subnet_id, editors);
  }
  // Unlike UpdateVPCWithResponse there is no params argument, so the body directly follows the id.
  // Copying the VPC forwarding line for a new update would not compile against this signature.
  base::Result<gen::UpdateSubnetResponse> UpdateSubnetWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view subnet_id, const gen::UpdateSubnetRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateSubnetWithResponse(ctx, project_id, subnet_id, body, editors);
  }
  // Takes its own params type, separate from the VPC and security group deletes, so a pointer
  // meant for one of those is refused by the compiler.
  base::Result<gen::DeleteSubnetResponse> DeleteSubnetWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view subnet_id, const gen::DeleteSubnetParams* params, const Editors& editors) const override {
    return inner_->API.DeleteSubnetWithResponse(ctx, project_id, subnet_id, params, editors);
  }
  // The body is passed by reference and the adapter keeps nothing of it, so the same request
  // record can be changed and used again by the caller after the call returns.
  base::Result<gen::CreateSecurityGroupResponse> CreateSecurityGroupWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateSecurityGroupRequest& body, const Editors& editors) const override {
    return inner_->API.CreateSecurityGroupWithResponse(ctx, project_id, body, editors);
  }
  // Reads the group itself; its rules have their own operation,
  // ListSecurityGroupRulesWithResponse, with a separate response type.
  base::Result<gen::GetSecurityGroupResponse> GetSecurityGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view security_group_id, const Editors& editors) const override {
    return inner_->API.GetSecurityGroupWithResponse(ctx, project_id, security_group_id, editors);
  }
  // Changes the group record through its own request type. A new list of rules goes through
  // ReplaceSecurityGroupRulesWithResponse, which takes a different body.
  base::Result<gen::UpdateSecurityGroupResponse> UpdateSecurityGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view security_group_id, const gen::UpdateSecurityGroupRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateSecurityGroupWithResponse(ctx, project_id, security_group_id, body, editors);
  }
  // The last of the three deletes by id that carry params, after those of the VPC and the subnet;
  // the other deletes in this class take ids and editors alone.
  base::Result<gen::DeleteSecurityGroupResponse> DeleteSecurityGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view security_group_id, const gen::DeleteSecurityGroupParams* params, const Editors& editors) const override {
    return inner_->API.DeleteSecurityGroupWithResponse(ctx, project_id, security_group_id, params, editors);
  }
  // Rules are reached through their group, and no single rule has an id argument in this
  // interface. There is no params argument either, unlike in ListRoutesWithResponse.
  base::Result<gen::ListSecurityGroupRulesResponse> ListSecurityGroupRulesWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view security_group_id, const Editors& editors) const override {
    return inner_->API.ListSecurityGroupRulesWithResponse(ctx, project_id, security_group_id, editors);
  }
  // The body is a list record rather than a request naming one rule. With no operation for a
  // single rule beside it, adding or dropping one rule also goes through this call.
  base::Result<gen::ReplaceSecurityGroupRulesResponse> ReplaceSecurityGroupRulesWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view security_group_id, const gen::SecurityGroupRuleList& body, const Editors& editors) const override {
    return inner_->API.ReplaceSecurityGroupRulesWithResponse(ctx, project_id, security_group_id, body, editors);
  }
  // Project and body are the whole input, as in the other project-level creates, so the
  // interface's placement and settings have to be complete in the body beforehand.
  base::Result<gen::CreateNetworkInterfaceResponse> CreateNetworkInterfaceWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateNetworkInterfaceRequest& body, const Editors& editors) const override {
    return inner_->API.CreateNetworkInterfaceWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetNetworkInterfaceResponse> GetNetworkInterfaceWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view network_interface_id, const Editors& editors) const override {
    return inner_->API.GetNetworkInterfaceWithResponse(ctx, project_id, network_interface_id, editors);
  }
  // The id selects the interface and the body carries the change. The adapter does not fetch the
  // current record first or merge anything into the body, so what the caller built is what is
  // forwarded.
  base::Result<gen::UpdateNetworkInterfaceResponse> UpdateNetworkInterfaceWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view network_interface_id, const gen::UpdateNetworkInterfaceRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateNetworkInterfaceWithResponse(ctx, project_id, network_interface_id, body, editors);
  }
  // Has no params, so a call written after the pattern of DeleteSubnetWithResponse must drop that
  // argument; otherwise it does not match.
  base::Result<gen::DeleteNetworkInterfaceResponse> DeleteNetworkInterfaceWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view network_interface_id, const Editors& editors) const override {
    return inner_->API.DeleteNetworkInterfaceWithResponse(ctx, project_id, network_interface_id, editors);
  }
  // Floating IPs use the pair Allocate and Release where other records have Create and Delete. The
  // generated request and response types follow the same wording, so a search for a create
  // operation will not find this one.
  base::Result<gen::AllocateFloatingIPResponse> AllocateFloatingIPWithResponse(const base::Context& ctx, std::string_view project_id, const gen::AllocateFloatingIPRequest& body, const Editors& editors) const override {
    return inner_->API.AllocateFloatingIPWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetFloatingIPResponse> GetFloatingIPWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view floating_ip_id, const Editors& editors) const override {
    return inner_->API.GetFloatingIPWithResponse(ctx, project_id, floating_ip_id, editors);
  }
  // Takes a body beside the address's id, so an existing floating IP can be changed in place
  // without a release and a new allocation.
  base::Result<gen::UpdateFloatingIPResponse> UpdateFloatingIPWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view floating_ip_id, const gen::UpdateFloatingIPRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateFloatingIPWithResponse(ctx, project_id, floating_ip_id, body, editors);
  }
  // Counterpart of AllocateFloatingIPWithResponse. It needs the id of the floating IP rather than
  // the request it was allocated with, so a caller has to have kept that id.
  base::Result<gen::ReleaseFloatingIPResponse> ReleaseFloatingIPWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view floating_ip_id, const Editors& editors) const override {
    return inner_->API.ReleaseFloatingIPWithResponse(ctx, project_id, floating_ip_id, editors);
  }
  // NAT gateways have create, get and delete here but no update, so nothing in this class can
  // change one that exists.
  base::Result<gen::CreateNATGatewayResponse> CreateNATGatewayWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateNATGatewayRequest& body, const Editors& editors) const override {
    return inner_->API.CreateNATGatewayWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetNATGatewayResponse> GetNATGatewayWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view nat_gateway_id, const Editors& editors) const override {
    return inner_->API.GetNATGatewayWithResponse(ctx, project_id, nat_gateway_id, editors);
  }
  // A failure to reach the service and any response the service gives both come back through the
  // returned Result; the adapter does not wait, poll or call again after a delete.
  base::Result<gen::DeleteNATGatewayResponse> DeleteNATGatewayWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view nat_gateway_id, const Editors& editors) const override {
    return inner_->API.DeleteNATGatewayWithResponse(ctx, project_id, nat_gateway_id, editors);
  }

  // Route tables and their routes and subnets, peering, a VPC's further
  // blocks and DHCP options.
  base::Result<gen::CreateRouteTableResponse> CreateRouteTableWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateRouteTableRequest& body, const Editors& editors) const override {
    // The table is created on its own. Its routes and its associations are set by further calls,
    // each of which needs the route_table_id of an existing table.
    return inner_->API.CreateRouteTableWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetRouteTableResponse> GetRouteTableWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view route_table_id, const Editors& editors) const override {
    return inner_->API.GetRouteTableWithResponse(ctx, project_id, route_table_id, editors);
  }
  // Updates the table record; a list of routes is a different body type and goes to
  // ReplaceRoutesWithResponse instead.
  base::Result<gen::UpdateRouteTableResponse> UpdateRouteTableWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view route_table_id, const gen::UpdateRouteTableRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateRouteTableWithResponse(ctx, project_id, route_table_id, body, editors);
  }
  // No step here detaches the table or clears its routes before the delete, so any order between
  // these calls is up to the caller.
  base::Result<gen::DeleteRouteTableResponse> DeleteRouteTableWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view route_table_id, const Editors& editors) const override {
    return inner_->API.DeleteRouteTableWithResponse(ctx, project_id, route_table_id, editors);
  }
  // Carries params where the security group listing has none. One call here makes one call on the
  // generated client, so if a listing takes several requests, the loop belongs to the caller.
  base::Result<gen::ListRoutesResponse> ListRoutesWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view route_table_id, const gen::ListRoutesParams* params, const Editors& editors) const override {
    return inner_->API.ListRoutesWithResponse(ctx, project_id, route_table_id, params, editors);
  }
  // Works on the table's list as a whole, like the rule replacement above, and takes the RouteList
  // record directly as its body with no request type around it.
  base::Result<gen::ReplaceRoutesResponse> ReplaceRoutesWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view route_table_id, const gen::RouteList& body, const Editors& editors) const override {
    return inner_->API.ReplaceRoutesWithResponse(ctx, project_id, route_table_id, body, editors);
  }
  // The route table is the only side of the link given by argument; the other side has to be named
  // in the body.
  base::Result<gen::AssociateRouteTableResponse> AssociateRouteTableWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view route_table_id, const gen::AssociateRouteTableRequest& body, const Editors& editors) const override {
    return inner_->API.AssociateRouteTableWithResponse(ctx, project_id, route_table_id, body, editors);
  }
  // Also sends a body, unlike the deletes, because the table's id alone does not say which of its
  // links is meant. Its request type is separate from that of the association.
  base::Result<gen::DisassociateRouteTableResponse> DisassociateRouteTableWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view route_table_id, const gen::DisassociateRouteTableRequest& body, const Editors& editors) const override {
    return inner_->API.DisassociateRouteTableWithResponse(ctx, project_id, route_table_id, body, editors);
  }
  // First step of a peering. Acceptance is a separate operation on the id of the connection, and
  // this method does not follow up with it.
  base::Result<gen::CreateVpcPeeringConnectionResponse> CreateVpcPeeringConnectionWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateVpcPeeringConnectionRequest& body, const Editors& editors) const override {
    return inner_->API.CreateVpcPeeringConnectionWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetVpcPeeringConnectionResponse> GetVpcPeeringConnectionWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view peering_connection_id, const Editors& editors) const override {
    return inner_->API.GetVpcPeeringConnectionWithResponse(ctx, project_id, peering_connection_id, editors);
  }
  // Has no body: the id of the connection is all that acceptance needs. Its parameter list is
  // therefore the same as that of the get and the delete around it, so only the member name tells
  // the three forwarding lines apart.
  base::Result<gen::AcceptVpcPeeringConnectionResponse> AcceptVpcPeeringConnectionWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view peering_connection_id, const Editors& editors) const override {
    return inner_->API.AcceptVpcPeeringConnectionWithResponse(ctx, project_id, peering_connection_id, editors);
  }
  base::Result<gen::DeleteVpcPeeringConnectionResponse> DeleteVpcPeeringConnectionWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view peering_connection_id, const Editors& editors) const override {
    return inner_->API.DeleteVpcPeeringConnectionWithResponse(ctx, project_id, peering_connection_id, editors);
  }
  // The block is added to an existing VPC, so vpc_id comes first and the body describes the block.
  base::Result<gen::AssociateVpcCidrBlockResponse> AssociateVpcCidrBlockWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view vpc_id, const gen::AssociateVpcCidrBlockRequest& body, const Editors& editors) const override {
    return inner_->API.AssociateVpcCidrBlockWithResponse(ctx, project_id, vpc_id, body, editors);
  }
  // Takes the same request type as the association, so both directions describe a block with one
  // record. A change to the generated AssociateVpcCidrBlockRequest affects this method as well.
  base::Result<gen::DisassociateVpcCidrBlockResponse> DisassociateVpcCidrBlockWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view vpc_id, const gen::AssociateVpcCidrBlockRequest& body, const Editors& editors) const override {
    return inner_->API.DisassociateVpcCidrBlockWithResponse(ctx, project_id, vpc_id, body, editors);
  }
  // Creates the option set by itself. It is tied to a VPC by AssociateVpcDhcpOptionsWithResponse,
  // which a caller can make only once the set exists.
  base::Result<gen::CreateDhcpOptionSetResponse> CreateDhcpOptionSetWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateDhcpOptionSetRequest& body, const Editors& editors) const override {
    return inner_->API.CreateDhcpOptionSetWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetDhcpOptionSetResponse> GetDhcpOptionSetWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view dhcp_options_id, const Editors& editors) const override {
    return inner_->API.GetDhcpOptionSetWithResponse(ctx, project_id, dhcp_options_id, editors);
  }
  // Addressed by the id of the option set, not that of a VPC using it. Both would be plain
  // string_views, so the compiler does not catch a mix-up.
  base::Result<gen::DeleteDhcpOptionSetResponse> DeleteDhcpOptionSetWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view dhcp_options_id, const Editors& editors) const override {
    return inner_->API.DeleteDhcpOptionSetWithResponse(ctx, project_id, dhcp_options_id, editors);
  }
  // The id argument is that of the VPC, so the option set has to be named in the body. This
  // differs from the route table association, where the argument is the table and not what it is
  // attached to.
  base::Result<gen::AssociateVpcDhcpOptionsResponse> AssociateVpcDhcpOptionsWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view vpc_id, const gen::AssociateVpcDhcpOptionsRequest& body, const Editors& editors) const override {
    return inner_->API.AssociateVpcDhcpOptionsWithResponse(ctx, project_id, vpc_id, body, editors);
  }
  // Flow logs, meta floating-IP pools, resolver inbound endpoints, client VPN.
  base::Result<gen::CreateFlowLogResponse> CreateFlowLogWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateFlowLogRequest& body, const Editors& editors) const override {
    // The project is the only id argument, so what the log watches and where it writes can reach
    // the client only through the body.
    return inner_->API.CreateFlowLogWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetFlowLogResponse> GetFlowLogWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view flow_log_id, const Editors& editors) const override {
    return inner_->API.GetFlowLogWithResponse(ctx, project_id, flow_log_id, editors);
  }
  // With no update for flow logs in this class, a changed log means this delete and a new create,
  // two separate calls with no rollback between them.
  base::Result<gen::DeleteFlowLogResponse> DeleteFlowLogWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view flow_log_id, const Editors& editors) const override {
    return inner_->API.DeleteFlowLogWithResponse(ctx, project_id, flow_log_id, editors);
  }
  // The pool operations take no project_id, so params directly follows ctx. Adding a project here
  // out of habit would not match the generated member.
  base::Result<gen::ListMetaFipPoolsResponse> ListMetaFipPoolsWithResponse(const base::Context& ctx, const gen::ListMetaFipPoolsParams* params, const Editors& editors) const override {
    return inner_->API.ListMetaFipPoolsWithResponse(ctx, params, editors);
  }
  base::Result<gen::CreateMetaFipPoolResponse> CreateMetaFipPoolWithResponse(const base::Context& ctx, const gen::CreateMetaFipPoolRequest& body, const Editors& editors) const override {
    return inner_->API.CreateMetaFipPoolWithResponse(ctx, body, editors);
  }
  // pool_id is the sole id, unlike in the project-level updates where the project stands before
  // it.
  base::Result<gen::UpdateMetaFipPoolResponse> UpdateMetaFipPoolWithResponse(const base::Context& ctx, std::string_view pool_id, const gen::UpdateMetaFipPoolRequest& body, const Editors& editors) const override {
    return inner_->API.UpdateMetaFipPoolWithResponse(ctx, pool_id, body, editors);
  }
  // Resolver endpoints, like flow logs, have a create, a get and a delete but no update in this
  // class.
  base::Result<gen::CreateResolverInboundEndpointResponse> CreateResolverInboundEndpointWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateResolverInboundEndpointRequest& body, const Editors& editors) const override {
    return inner_->API.CreateResolverInboundEndpointWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetResolverInboundEndpointResponse> GetResolverInboundEndpointWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view resolver_endpoint_id, const Editors& editors) const override {
    return inner_->API.GetResolverInboundEndpointWithResponse(ctx, project_id, resolver_endpoint_id, editors);
  }
  base::Result<gen::DeleteResolverInboundEndpointResponse> DeleteResolverInboundEndpointWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view resolver_endpoint_id, const Editors& editors) const override {
    return inner_->API.DeleteResolverInboundEndpointWithResponse(ctx, project_id, resolver_endpoint_id, editors);
  }
  // Creates the endpoint alone. Target networks, authorization rules and routes are added
  // afterwards by calls that take client_vpn_endpoint_id, so the endpoint's id must be known
  // before them.
  base::Result<gen::CreateClientVpnEndpointResponse> CreateClientVpnEndpointWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateClientVpnEndpointRequest& body, const Editors& editors) const override {
    return inner_->API.CreateClientVpnEndpointWithResponse(ctx, project_id, body, editors);
  }
  base::Result<gen::GetClientVpnEndpointResponse> GetClientVpnEndpointWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, const Editors& editors) const override {
    return inner_->API.GetClientVpnEndpointWithResponse(ctx, project_id, client_vpn_endpoint_id, editors);
  }
  // Forwards only the delete of the endpoint; the adapter does not first remove target networks,
  // rules or routes that hang on it.
  base::Result<gen::DeleteClientVpnEndpointResponse> DeleteClientVpnEndpointWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, const Editors& editors) const override {
    return inner_->API.DeleteClientVpnEndpointWithResponse(ctx, project_id, client_vpn_endpoint_id, editors);
  }
  // Two ids name the project and the endpoint, and the body names the network. The link gets an
  // association_id of its own, which the get and the disassociation below require.
  base::Result<gen::AssociateClientVpnTargetNetworkResponse> AssociateClientVpnTargetNetworkWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, const gen::AssociateClientVpnTargetNetworkRequest& body, const Editors& editors) const override {
    return inner_->API.AssociateClientVpnTargetNetworkWithResponse(ctx, project_id, client_vpn_endpoint_id, body, editors);
  }
  // Three string_views in a row go from the widest scope to the narrowest: project, endpoint,
  // association. The compiler cannot tell them apart, so this order has to be kept on both sides
  // of the call.
  base::Result<gen::GetClientVpnTargetNetworkAssociationResponse> GetClientVpnTargetNetworkAssociationWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, std::string_view association_id, const Editors& editors) const override {
    return inner_->API.GetClientVpnTargetNetworkAssociationWithResponse(ctx, project_id, client_vpn_endpoint_id, association_id, editors);
  }
  // Unlike the route table disassociation this one has no body, since association_id already
  // singles out the link.
  base::Result<gen::DisassociateClientVpnTargetNetworkResponse> DisassociateClientVpnTargetNetworkWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, std::string_view association_id, const Editors& editors) const override {
    return inner_->API.DisassociateClientVpnTargetNetworkWithResponse(ctx, project_id, client_vpn_endpoint_id, association_id, editors);
  }
  // The rule is described in the body under an endpoint. Its counterparts say Get and Revoke, with
  // the rule's own id as the third argument.
  base::Result<gen::AuthorizeClientVpnIngressResponse> AuthorizeClientVpnIngressWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, const gen::AuthorizeClientVpnIngressRequest& body, const Editors& editors) const override {
    return inner_->API.AuthorizeClientVpnIngressWithResponse(ctx, project_id, client_vpn_endpoint_id, body, editors);
  }
  base::Result<gen::GetClientVpnAuthorizationRuleResponse> GetClientVpnAuthorizationRuleWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, std::string_view authorization_rule_id, const Editors& editors) const override {
    return inner_->API.GetClientVpnAuthorizationRuleWithResponse(ctx, project_id, client_vpn_endpoint_id, authorization_rule_id, editors);
  }
  // Takes the id of the rule and not its contents, so revoking does not repeat the request given
  // to AuthorizeClientVpnIngressWithResponse.
  base::Result<gen::RevokeClientVpnIngressResponse> RevokeClientVpnIngressWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, std::string_view authorization_rule_id, const Editors& editors) const override {
    return inner_->API.RevokeClientVpnIngressWithResponse(ctx, project_id, client_vpn_endpoint_id, authorization_rule_id, editors);
  }
  // Routes of a client VPN endpoint are created one at a time, in contrast to those of a route
  // table, which are sent as a list.
  base::Result<gen::CreateClientVpnRouteResponse> CreateClientVpnRouteWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, const gen::CreateClientVpnRouteRequest& body, const Editors& editors) const override {
    return inner_->API.CreateClientVpnRouteWithResponse(ctx, project_id, client_vpn_endpoint_id, body, editors);
  }
  base::Result<gen::GetClientVpnRouteResponse> GetClientVpnRouteWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, std::string_view route_id, const Editors& editors) const override {
    return inner_->API.GetClientVpnRouteWithResponse(ctx, project_id, client_vpn_endpoint_id, route_id, editors);
  }
  // Removes one route by its id and leaves the other routes of the endpoint out of the request.
  base::Result<gen::DeleteClientVpnRouteResponse> DeleteClientVpnRouteWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, std::string_view route_id, const Editors& editors) const override {
    return inner_->API.DeleteClientVpnRouteWithResponse(ctx, project_id, client_vpn_endpoint_id, route_id, editors);
  }

};

}  // namespace

// inner is taken by value and moved on, which spares a second change of the reference count. The
// new object is returned as a pointer to const clientAPI, so callers depend on the interface and
// the adapter type can stay private to this unit. The shared_ptr still remembers the concrete type
// and destroys it correctly.
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner) {
  return std::make_shared<clientAdapter>(std::move(inner));
}

// Binds the shared configuration step to this area by supplying its interface type and its
// factory. client is an in-out reference to the pointer the resource holds, so the result is
// written there and not returned.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client) {
  // The factory itself is passed, not a finished adapter, which leaves it to the shared function
  // whether one is built at all. The common:: qualifier picks the four-argument helper over this
  // function of the same name.
  common::ConfigureClient(req, resp, client, NewClientAdapter);
}

}  // namespace network
