// The client VPN tests' fixture (client_vpn_test_fixture.h): the planned
// endpoint, the endpoint's path, and the one instantiation of the reads and
// writes of the client VPN models for all the units that use them.
#include "internal/resources/network/client_vpn_test_fixture.h"

#include <optional>
#include <string>

#include "framework/types/primitive.h"

// These explicit instantiations are the definitions behind the extern template declarations in the
// fixture's header. A unit that includes the header compiles no copy of its own and links against
// these, so removing one leaves such units with an unresolved symbol. The signatures have to match
// the header's word for word in type.
template void tf::types::ReadValue<network::ClientVpnEndpointModel>(const tf::tftypes::Value& v,
                                                                     const tf::types::AnyType& type,
                                                                     const tf::tftypes::AttributePath& path,
                                                                     network::ClientVpnEndpointModel& out,
                                                                     tf::diag::Diagnostics& diags);
// Each model needs both directions, ReadValue from a framework value into the struct and
// WriteValue back, each with its own extern declaration.
template std::optional<tf::tftypes::Value> tf::types::WriteValue<network::ClientVpnEndpointModel>(
    const network::ClientVpnEndpointModel& in, const tf::types::AnyType& type,
    const tf::tftypes::AttributePath& path, tf::diag::Diagnostics& diags);
// The name is an alias of resource_client_vpn_target_network::ClientVpnTargetNetworkModel, so
// instantiating that type under its full name elsewhere in the program would define the same
// function twice.
template void tf::types::ReadValue<network::clientVpnTargetNetworkModel>(const tf::tftypes::Value& v,
                                                                          const tf::types::AnyType& type,
                                                                          const tf::tftypes::AttributePath& path,
                                                                          network::clientVpnTargetNetworkModel& out,
                                                                          tf::diag::Diagnostics& diags);
template std::optional<tf::tftypes::Value> tf::types::WriteValue<network::clientVpnTargetNetworkModel>(
    const network::clientVpnTargetNetworkModel& in, const tf::types::AnyType& type,
    const tf::tftypes::AttributePath& path, tf::diag::Diagnostics& diags);
template void tf::types::ReadValue<network::ClientVpnAuthorizationRuleModel>(
    const tf::tftypes::Value& v, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    network::ClientVpnAuthorizationRuleModel& out, tf::diag::Diagnostics& diags);
template std::optional<tf::tftypes::Value> tf::types::WriteValue<network::ClientVpnAuthorizationRuleModel>(
    const network::ClientVpnAuthorizationRuleModel& in, const tf::types::AnyType& type,
    const tf::tftypes::AttributePath& path, tf::diag::Diagnostics& diags);
template void tf::types::ReadValue<network::ClientVpnRouteModel>(const tf::tftypes::Value& v,
                                                                  const tf::types::AnyType& type,
                                                                  const tf::tftypes::AttributePath& path,
                                                                  network::ClientVpnRouteModel& out,
                                                                  tf::diag::Diagnostics& diags);
template std::optional<tf::tftypes::Value> tf::types::WriteValue<network::ClientVpnRouteModel>(
    const network::ClientVpnRouteModel& in, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    tf::diag::Diagnostics& diags);

namespace network::testing {

// Starts from the subject's own plan and sets two attributes, leaving the others as NewPlan made
// them. Nothing is sent here; the test passes the result to Create itself.
ClientVpnEndpointModel ClientVpnOverHTTP::NewEndpoint(const Subject& s) {
  ClientVpnEndpointModel m = s.NewPlan<ClientVpnEndpointModel>();
  m.VpcId = tf::types::StringValue::Known(vpc_id_);
  m.ClientCidrBlock = tf::types::StringValue::Known("172.20.0.0/22");
  return m;
}

// The id is appended as it stands, so "x-1" gives
// "/v1/projects/p-one/network/client-vpn-endpoints/x-1". The project is fixed, so an endpoint made
// under another project is not found by this path.
std::string ClientVpnOverHTTP::EndpointPath(const std::string& id) {
  return "/v1/projects/p-one/network/client-vpn-endpoints/" + id;
}

}  // namespace network::testing
