// The network resources' view of the provider's configured client: the
// operations they call, the default project and the error text of an
// unexpected response, and nothing else. Every network resource holds a
// clientAPI, filled by Configure (ConfigureClient below).
//
// Only the operations' names are seen here (api/gen/declarations.gen.h);
// a unit that calls one includes api/gen/network.gen.h, which defines their
// records. client_api.cpp is the one unit that sees the whole generated
// client, so that no other unit pays for parsing it.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_API_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_API_H_

#include <memory>
#include <string_view>

#include "api/gen/declarations.gen.h"
#include "api/gen/runtime.h"
#include "base/context.h"
#include "base/error.h"
#include "framework/resource/resource.h"
#include "internal/resources/common/client_base.h"

namespace network {

// Abstract interface that lets resources call the service without seeing the generated client, and
// lets another implementation stand in its place. The operations are const because resources hold
// a shared_ptr to const clientAPI, through which a non-const member could not be called. A new
// operation needs a pure virtual here and an override in clientAdapter; with only the first, the
// adapter can no longer be instantiated.
class clientAPI : public common::clientBase {
 public:
  using Editors = gen::RequestEditorFns;

  // The response and request types may be incomplete at this point: C++ allows that in a function
  // declaration, but not where the function is called or defined. The default `{}` gives an empty
  // set of editors that lives until the end of the calling expression, so an implementation must
  // not keep a reference to it.
  virtual base::Result<gen::CreateVPCResponse> CreateVPCWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateVPCRequest& body, const Editors& editors = {}) const = 0;
  // The ids are views that own no text. The strings behind them must stay alive for the whole
  // call, which a temporary string in the argument list does.
  virtual base::Result<gen::GetVPCResponse> GetVPCWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view vpc_id, const Editors& editors = {}) const = 0;
  // params has no default, so a caller with no options still has to write an argument for it. It
  // stands before the body, and both are read-only to the implementation.
  virtual base::Result<gen::UpdateVPCResponse> UpdateVPCWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view vpc_id, const gen::UpdateVPCParams* params, const gen::UpdateVPCRequest& body, const Editors& editors = {}) const = 0;
  // Typed options come as a pointer, whereas bodies are references and so cannot be left out.
  virtual base::Result<gen::DeleteVPCResponse> DeleteVPCWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view vpc_id, const gen::DeleteVPCParams* params, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::CreateSubnetResponse> CreateSubnetWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateSubnetRequest& body, const Editors& editors = {}) const = 0;
  // Reads one subnet. Callers get a Result, so they have to deal with the failure of the call
  // itself before they look at the response in it.
  virtual base::Result<gen::GetSubnetResponse> GetSubnetWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view subnet_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateSubnetResponse> UpdateSubnetWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view subnet_id, const gen::UpdateSubnetRequest& body, const Editors& editors = {}) const = 0;
  // Each delete with options has its own params type, so these records are not interchangeable
  // even if their fields should agree.
  virtual base::Result<gen::DeleteSubnetResponse> DeleteSubnetWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view subnet_id, const gen::DeleteSubnetParams* params, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::CreateSecurityGroupResponse> CreateSecurityGroupWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateSecurityGroupRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetSecurityGroupResponse> GetSecurityGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view security_group_id, const Editors& editors = {}) const = 0;
  // Covers the group's own record. The rules are kept apart in the two operations further down, so
  // a resource that manages both makes separate calls, and one may succeed while the other fails.
  virtual base::Result<gen::UpdateSecurityGroupResponse> UpdateSecurityGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view security_group_id, const gen::UpdateSecurityGroupRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteSecurityGroupResponse> DeleteSecurityGroupWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view security_group_id, const gen::DeleteSecurityGroupParams* params, const Editors& editors = {}) const = 0;
  // Returns the rules of one group. Together with the replacement below it is the only access to
  // rules in this interface; neither takes the id of a rule.
  virtual base::Result<gen::ListSecurityGroupRulesResponse> ListSecurityGroupRulesWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view security_group_id, const Editors& editors = {}) const = 0;
  // Takes the list record itself as its body. A caller that wants to alter one rule therefore
  // prepares a list, typically from what ListSecurityGroupRulesWithResponse returned, and the
  // interface offers no lock between that read and this write.
  virtual base::Result<gen::ReplaceSecurityGroupRulesResponse> ReplaceSecurityGroupRulesWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view security_group_id, const gen::SecurityGroupRuleList& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::CreateNetworkInterfaceResponse> CreateNetworkInterfaceWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateNetworkInterfaceRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetNetworkInterfaceResponse> GetNetworkInterfaceWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view network_interface_id, const Editors& editors = {}) const = 0;
  // Network interfaces can be changed after creation, unlike NAT gateways, for which this
  // interface declares no update.
  virtual base::Result<gen::UpdateNetworkInterfaceResponse> UpdateNetworkInterfaceWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view network_interface_id, const gen::UpdateNetworkInterfaceRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteNetworkInterfaceResponse> DeleteNetworkInterfaceWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view network_interface_id, const Editors& editors = {}) const = 0;
  // The address belongs to a project and is afterwards known by floating_ip_id, which get, update
  // and release all require.
  virtual base::Result<gen::AllocateFloatingIPResponse> AllocateFloatingIPWithResponse(const base::Context& ctx, std::string_view project_id, const gen::AllocateFloatingIPRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetFloatingIPResponse> GetFloatingIPWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view floating_ip_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateFloatingIPResponse> UpdateFloatingIPWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view floating_ip_id, const gen::UpdateFloatingIPRequest& body, const Editors& editors = {}) const = 0;
  // Ends what AllocateFloatingIPWithResponse began; there is no operation named Delete for a
  // floating IP.
  virtual base::Result<gen::ReleaseFloatingIPResponse> ReleaseFloatingIPWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view floating_ip_id, const Editors& editors = {}) const = 0;
  // Only create, get and delete exist for NAT gateways, so a resource built on this interface has
  // to replace a gateway in order to change it.
  virtual base::Result<gen::CreateNATGatewayResponse> CreateNATGatewayWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateNATGatewayRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetNATGatewayResponse> GetNATGatewayWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view nat_gateway_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteNATGatewayResponse> DeleteNATGatewayWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view nat_gateway_id, const Editors& editors = {}) const = 0;

  // Route tables and their routes and subnets, peering, a VPC's further
  // blocks and DHCP options.
  virtual base::Result<gen::CreateRouteTableResponse> CreateRouteTableWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateRouteTableRequest& body, const Editors& editors = {}) const = 0;
  // Reads the table by its id; the routes have their own listing with its own response type.
  virtual base::Result<gen::GetRouteTableResponse> GetRouteTableWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view route_table_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::UpdateRouteTableResponse> UpdateRouteTableWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view route_table_id, const gen::UpdateRouteTableRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteRouteTableResponse> DeleteRouteTableWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view route_table_id, const Editors& editors = {}) const = 0;
  // The only listing under a project that takes params. The pointer comes after both ids and has
  // no default.
  virtual base::Result<gen::ListRoutesResponse> ListRoutesWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view route_table_id, const gen::ListRoutesParams* params, const Editors& editors = {}) const = 0;
  // Pairs with ListRoutesWithResponse as the rule replacement does with its listing: there is no
  // call for a single route of a table, so any change is sent as a RouteList.
  virtual base::Result<gen::ReplaceRoutesResponse> ReplaceRoutesWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view route_table_id, const gen::RouteList& body, const Editors& editors = {}) const = 0;
  // Association and disassociation both start from the table's id and name the other side in the
  // body, but through two distinct request types.
  virtual base::Result<gen::AssociateRouteTableResponse> AssociateRouteTableWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view route_table_id, const gen::AssociateRouteTableRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DisassociateRouteTableResponse> DisassociateRouteTableWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view route_table_id, const gen::DisassociateRouteTableRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::CreateVpcPeeringConnectionResponse> CreateVpcPeeringConnectionWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateVpcPeeringConnectionRequest& body, const Editors& editors = {}) const = 0;
  // Serves either side of a peering that knows the id. It is also the way to look at the
  // connection between creating and accepting it, since neither of those calls is declared to
  // wait.
  virtual base::Result<gen::GetVpcPeeringConnectionResponse> GetVpcPeeringConnectionWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view peering_connection_id, const Editors& editors = {}) const = 0;
  // Separate from the create so that acceptance can be made with another project_id than the one
  // that asked for the peering. It takes no body.
  virtual base::Result<gen::AcceptVpcPeeringConnectionResponse> AcceptVpcPeeringConnectionWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view peering_connection_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteVpcPeeringConnectionResponse> DeleteVpcPeeringConnectionWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view peering_connection_id, const Editors& editors = {}) const = 0;
  // Adds to an existing VPC and is separate from UpdateVPCWithResponse, whose request type is a
  // different one.
  virtual base::Result<gen::AssociateVpcCidrBlockResponse> AssociateVpcCidrBlockWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view vpc_id, const gen::AssociateVpcCidrBlockRequest& body, const Editors& editors = {}) const = 0;
  // The block to remove is described by the same record that added it, so a caller can keep one
  // AssociateVpcCidrBlockRequest and use it for both calls. There is no id for the association.
  virtual base::Result<gen::DisassociateVpcCidrBlockResponse> DisassociateVpcCidrBlockWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view vpc_id, const gen::AssociateVpcCidrBlockRequest& body, const Editors& editors = {}) const = 0;
  // Option sets have no update here; different options mean a new set, which then has to be
  // associated with the VPC.
  virtual base::Result<gen::CreateDhcpOptionSetResponse> CreateDhcpOptionSetWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateDhcpOptionSetRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetDhcpOptionSetResponse> GetDhcpOptionSetWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view dhcp_options_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteDhcpOptionSetResponse> DeleteDhcpOptionSetWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view dhcp_options_id, const Editors& editors = {}) const = 0;
  // Keyed by the VPC, with the option set named in the body. No opposite operation is declared, so
  // a VPC leaves a set only by another call of this one.
  virtual base::Result<gen::AssociateVpcDhcpOptionsResponse> AssociateVpcDhcpOptionsWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view vpc_id, const gen::AssociateVpcDhcpOptionsRequest& body, const Editors& editors = {}) const = 0;
  // Flow logs, the administrative floating-IP pools, the resolver inbound
  // endpoint and the client VPN endpoint with its target networks,
  // authorization rules and routes.
  virtual base::Result<gen::CreateFlowLogResponse> CreateFlowLogWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateFlowLogRequest& body, const Editors& editors = {}) const = 0;
  // Reads one log by id; a listing of flow logs is not declared here, so the id has to be known.
  virtual base::Result<gen::GetFlowLogResponse> GetFlowLogWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view flow_log_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteFlowLogResponse> DeleteFlowLogWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view flow_log_id, const Editors& editors = {}) const = 0;
  // Pools have no get by id in this interface, so a caller that wants one pool has to pick it out
  // of this listing. None of the three pool operations takes a project.
  virtual base::Result<gen::ListMetaFipPoolsResponse> ListMetaFipPoolsWithResponse(const base::Context& ctx, const gen::ListMetaFipPoolsParams* params, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::CreateMetaFipPoolResponse> CreateMetaFipPoolWithResponse(const base::Context& ctx, const gen::CreateMetaFipPoolRequest& body, const Editors& editors = {}) const = 0;
  // Pools can be created and changed but not deleted through this interface, so a resource cannot
  // remove one with the operations given here.
  virtual base::Result<gen::UpdateMetaFipPoolResponse> UpdateMetaFipPoolWithResponse(const base::Context& ctx, std::string_view pool_id, const gen::UpdateMetaFipPoolRequest& body, const Editors& editors = {}) const = 0;
  // Has no update beside it, so a change to an endpoint takes a delete and a create, after which
  // the endpoint must be looked up by its new id.
  virtual base::Result<gen::CreateResolverInboundEndpointResponse> CreateResolverInboundEndpointWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateResolverInboundEndpointRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetResolverInboundEndpointResponse> GetResolverInboundEndpointWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view resolver_endpoint_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteResolverInboundEndpointResponse> DeleteResolverInboundEndpointWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view resolver_endpoint_id, const Editors& editors = {}) const = 0;
  // The endpoint is the parent of the target networks, rules and routes below: each of those
  // operations takes its id as the second string argument.
  virtual base::Result<gen::CreateClientVpnEndpointResponse> CreateClientVpnEndpointWithResponse(const base::Context& ctx, std::string_view project_id, const gen::CreateClientVpnEndpointRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetClientVpnEndpointResponse> GetClientVpnEndpointWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DeleteClientVpnEndpointResponse> DeleteClientVpnEndpointWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, const Editors& editors = {}) const = 0;
  // Attaches one network per call. Further calls name the link by association_id, so a caller has
  // to keep that id if it wants to read or undo the link.
  virtual base::Result<gen::AssociateClientVpnTargetNetworkResponse> AssociateClientVpnTargetNetworkWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, const gen::AssociateClientVpnTargetNetworkRequest& body, const Editors& editors = {}) const = 0;
  // Needs all three ids; the association is looked up within its endpoint and not by its own id
  // alone.
  virtual base::Result<gen::GetClientVpnTargetNetworkAssociationResponse> GetClientVpnTargetNetworkAssociationWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, std::string_view association_id, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::DisassociateClientVpnTargetNetworkResponse> DisassociateClientVpnTargetNetworkWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, std::string_view association_id, const Editors& editors = {}) const = 0;
  // Creates one authorization rule under the endpoint. The rule is later read and revoked by
  // authorization_rule_id, never by its contents.
  virtual base::Result<gen::AuthorizeClientVpnIngressResponse> AuthorizeClientVpnIngressWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, const gen::AuthorizeClientVpnIngressRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetClientVpnAuthorizationRuleResponse> GetClientVpnAuthorizationRuleWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, std::string_view authorization_rule_id, const Editors& editors = {}) const = 0;
  // Has the same parameter types as the disassociation above and the route delete below. An id of
  // the wrong kind therefore compiles, and the parameter names are the only guide.
  virtual base::Result<gen::RevokeClientVpnIngressResponse> RevokeClientVpnIngressWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, std::string_view authorization_rule_id, const Editors& editors = {}) const = 0;
  // Adds a single route under an endpoint, so several routes take several calls and may end up
  // partly created if one of them fails.
  virtual base::Result<gen::CreateClientVpnRouteResponse> CreateClientVpnRouteWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, const gen::CreateClientVpnRouteRequest& body, const Editors& editors = {}) const = 0;
  virtual base::Result<gen::GetClientVpnRouteResponse> GetClientVpnRouteWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, std::string_view route_id, const Editors& editors = {}) const = 0;
  // Removes one route, named by all three ids; unlike the route table operations, no list has to
  // be prepared.
  virtual base::Result<gen::DeleteClientVpnRouteResponse> DeleteClientVpnRouteWithResponse(const base::Context& ctx, std::string_view project_id, std::string_view client_vpn_endpoint_id, std::string_view route_id, const Editors& editors = {}) const = 0;
};

// The clientAPI over the provider's Client (client_api.cpp). The adapter
// only refers to the Client, which outlives every resource.
std::shared_ptr<const clientAPI> NewClientAdapter(std::shared_ptr<const velmoraclient::Client> inner);

// Configure of every network resource: without provider data nothing
// happens; with the provider's Client, `client` becomes an adapter over it;
// other data adds "Internal" / "unexpected provider data type <T>" and
// leaves `client` as it was.
void ConfigureClient(const tf::resource::ConfigureRequest& req, tf::resource::ConfigureResponse& resp,
                     std::shared_ptr<const clientAPI>& client);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_API_H_
