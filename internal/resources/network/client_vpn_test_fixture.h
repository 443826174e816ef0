// What the client VPN tests against the fake platform share: the fixture
// with a VPC, a subnet and a floating IP made, a planned endpoint of that
// VPC, and the path the fake keeps an endpoint under. The reads and writes
// of the client VPN models (endpoint, target network, authorization rule,
// route), which these tests and those of the waited deletes make, are
// compiled once, in client_vpn_test_fixture.cpp (built into the
// integration tests only).
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_TEST_FIXTURE_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_TEST_FIXTURE_H_

#include <optional>
#include <string>

#include "api/gen/netadmin.gen.h"
#include "api/gen/network.gen.h"
#include "codegen/generated/resource_client_vpn_endpoint.h"
#include "codegen/generated/resource_client_vpn_endpoint_resource.h"
#include "codegen/generated/resource_client_vpn_target_network.h"
#include "codegen/generated/resource_client_vpn_target_network_resource.h"
#include "framework/diag/diagnostics.h"
#include "framework/tftypes/value.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/client_vpn_children.h"
#include "internal/resources/network/test_support.h"

namespace network {

using resource_client_vpn_endpoint::ClientVpnEndpointModel;
using clientVpnTargetNetworkModel = resource_client_vpn_target_network::ClientVpnTargetNetworkModel;

}  // namespace network

extern template void tf::types::ReadValue<network::ClientVpnEndpointModel>(
    const tf::tftypes::Value& v, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    network::ClientVpnEndpointModel& out, tf::diag::Diagnostics& diags);
extern template std::optional<tf::tftypes::Value> tf::types::WriteValue<network::ClientVpnEndpointModel>(
    const network::ClientVpnEndpointModel& in, const tf::types::AnyType& type,
    const tf::tftypes::AttributePath& path, tf::diag::Diagnostics& diags);
extern template void tf::types::ReadValue<network::clientVpnTargetNetworkModel>(
    const tf::tftypes::Value& v, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    network::clientVpnTargetNetworkModel& out, tf::diag::Diagnostics& diags);
extern template std::optional<tf::tftypes::Value> tf::types::WriteValue<network::clientVpnTargetNetworkModel>(
    const network::clientVpnTargetNetworkModel& in, const tf::types::AnyType& type,
    const tf::tftypes::AttributePath& path, tf::diag::Diagnostics& diags);
extern template void tf::types::ReadValue<network::ClientVpnAuthorizationRuleModel>(
    const tf::tftypes::Value& v, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    network::ClientVpnAuthorizationRuleModel& out, tf::diag::Diagnostics& diags);
extern template std::optional<tf::tftypes::Value> tf::types::WriteValue<network::ClientVpnAuthorizationRuleModel>(
    const network::ClientVpnAuthorizationRuleModel& in, const tf::types::AnyType& type,
    const tf::tftypes::AttributePath& path, tf::diag::Diagnostics& diags);
extern template void tf::types::ReadValue<network::ClientVpnRouteModel>(
    const tf::tftypes::Value& v, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    network::ClientVpnRouteModel& out, tf::diag::Diagnostics& diags);
extern template std::optional<tf::tftypes::Value> tf::types::WriteValue<network::ClientVpnRouteModel>(
    const network::ClientVpnRouteModel& in, const tf::types::AnyType& type, const tf::tftypes::AttributePath& path,
    tf::diag::Diagnostics& diags);

namespace network::testing {

class ClientVpnOverHTTP : public NetworkWithSubnet {
 protected:
  // A plan for a new endpoint of the fixture's VPC with the client CIDR
  // block 172.20.0.0/22, made as the framework makes it by `s`.
  ClientVpnEndpointModel NewEndpoint(const Subject& s);
  // The path the fake keeps the endpoint `id` of project p-one under.
  std::string EndpointPath(const std::string& id);
};

}  // namespace network::testing

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_CLIENT_VPN_TEST_FIXTURE_H_
