#include "internal/resources/network/dhcp_options_association.h"

#include <utility>

#include "api/gen/network.api.gen.h"
#include "api/gen/network.gen.h"
#include "internal/resources/common/association.h"

namespace network {

bool holdsDhcpOptions(const std::optional<std::string>& held, std::string_view wanted) {
  return common::fieldHolds(held, wanted);
}

base::Result<dhcpOptionsReset> resetDhcpOptions(const common::frameTools& t, const base::Context& ctx,
                                                const dhcpOptionsAssociationModel& m) {
  const std::string project = m.ProjectId.ValueString();
  const std::string vpc = m.VpcId.ValueString();
  auto current = t.client.network->GetVPCWithResponse(ctx, project, vpc);
  if (!current) return std::unexpected(std::move(current.error()));
  if (current->StatusCode() == 404) return dhcpOptionsReset{};
  if (!current->JSON200) return std::unexpected(t.client.HTTPError(current->StatusCode(), current->Body));
  // The VPC is reset only while it still holds this association's set: a
  // newer association (a replacement created first, or a second resource
  // over the VPC) keeps its own.
  if (!holdsDhcpOptions(current->JSON200->DhcpOptionsId, m.DhcpOptionsId.ValueString())) return dhcpOptionsReset{};
  gen::AssociateVpcDhcpOptionsRequest body{.DhcpOptionsId = std::string()};
  auto answer = t.client.network->AssociateVpcDhcpOptionsWithResponse(ctx, project, vpc, body);
  if (!answer) return std::unexpected(std::move(answer.error()));
  if (answer->JSON200 || answer->StatusCode() == 404) return dhcpOptionsReset{};
  return std::unexpected(t.client.HTTPError(answer->StatusCode(), answer->Body));
}

}  // namespace network
