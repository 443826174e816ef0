#include "internal/resources/network/client_vpn_endpoint.h"

#include <string>
#include <utility>

#include "api/gen/netadmin.api.gen.h"
#include "codegen/generated/resource_client_vpn_endpoint_api.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/network/identifier_alias.h"
#include "internal/resources/network/network.h"
#include "internal/resources/network/string_lists.h"

namespace network {

namespace resource = tf::resource;

namespace {

// The identifier alias refused when planned, the lists in the state copy and
// the delete that waits until the endpoint is gone are the shape's; every
// other step is the description's.
struct clientVpnEndpointShape : resource_client_vpn_endpoint::Frame {
  static void PlanRules(const base::Context&, const resource::ModifyPlanRequest& req,
                        resource::ModifyPlanResponse& resp) {
    refuseForeignAlias(req, resp, "client_vpn_endpoint_id", "endpoint");
  }
  static constexpr bool kKeepPriorWhenInputsUnchanged = true;

  static constexpr auto Sync = syncCVPNState;

  // Nothing the platform holds changes in place (the identifier alias can
  // only repeat the identifier).
  static constexpr bool kUpdateWritesPlan = true;
};

using clientVpnEndpointResource = common::resourceFrame<clientVpnEndpointShape>;

}  // namespace

void syncCVPNState(const base::Context& ctx, ClientVpnEndpointModel& m, const gen::ClientVpnEndpoint& e) {
  // The generated copy moves texts alone, which add no diagnostics.
  tf::diag::Diagnostics texts;
  resource_client_vpn_endpoint::Sync(m, e, texts);
  m.NicIds = stringListOrEmpty(ctx, e.NicIds);
  m.SubnetIds = answeredInputList(ctx, m.SubnetIds, e.SubnetIds);
  m.SecurityGroupIds = answeredInputList(ctx, m.SecurityGroupIds, e.SecurityGroupIds);
}

std::unique_ptr<resource::Resource> NewClientVpnEndpointResource() {
  return std::make_unique<clientVpnEndpointResource>();
}

std::unique_ptr<resource::Resource> NewClientVpnEndpointResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                        const velmoraclient::WaitClock& clock) {
  return std::make_unique<clientVpnEndpointResource>(std::move(client), clock);
}

}  // namespace network
