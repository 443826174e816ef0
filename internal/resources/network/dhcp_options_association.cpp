/*
 * Undoes a DHCP options association in two calls, a read of the VPC and then, only if the read
 * still shows the association's set, the call that empties it; a failed call's error is passed on
 * unchanged, and an unexpected status becomes an HTTPError.
 */
#include "internal/resources/network/dhcp_options_association.h"

#include <utility>

#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "internal/resources/common/association.h"

namespace network {

base::Result<DhcpOptionsReset> resetDhcpOptions(
    const common::frameTools& t, const base::Context& ctx,
    const resource_network_dhcp_options_association::NetworkDhcpOptionsAssociationModel& m) {
  const std::string project = m.ProjectId.ValueString();
  const std::string vpc = m.VpcId.ValueString();
  auto current = t.client.network->GetVPCWithResponse(ctx, project, vpc);
  if (!current) return std::unexpected(std::move(current.error()));
  if (current->StatusCode() == 404) return DhcpOptionsReset{};
  if (!current->JSON200) return std::unexpected(t.client.HTTPError(current->StatusCode(), current->Body));
  // With "dopt-1" in the model and "dopt-2" on the VPC, nothing is sent.
  if (!common::fieldHolds(current->JSON200->DhcpOptionsId, m.DhcpOptionsId.ValueString())) return DhcpOptionsReset{};
  gen::AssociateVpcDhcpOptionsRequest body;
  body.DhcpOptionsId = std::string();
  auto answer = t.client.network->AssociateVpcDhcpOptionsWithResponse(ctx, project, vpc, body);
  if (!answer) return std::unexpected(std::move(answer.error()));
  // The VPC can also go between the read and this call, hence the second 404 check.
  if (answer->JSON200 || answer->StatusCode() == 404) return DhcpOptionsReset{};
  return std::unexpected(t.client.HTTPError(answer->StatusCode(), answer->Body));
}

}  // namespace network
