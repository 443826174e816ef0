/*
 * Deletes a VPC in up to two requests: an update that turns off a gateway known to be on, then the
 * delete, whose answer goes to the shared wait until the VPC is gone.
 */
#include "internal/resources/network/hooks.h"

#include <string>

#include "api/gen/network.api.gen.h"
#include "codegen/generated/resource_vpc_api.h"
#include "framework/log/logger.h"
#include "internal/resources/common/waited_delete.h"

namespace network {

namespace types = tf::types;

base::Result<gen::DeleteVPCResponse> deleteVPC(const common::frameTools& t, const base::Context& ctx,
                                               const resource_vpc::VpcModel& m) {
  const std::string project = m.ProjectId.ValueString();
  const std::string id = m.Id.ValueString();
  // A null, unknown or false gateway skips the update and goes straight to the delete.
  if (types::Known(m.InternetGateway) && m.InternetGateway.ValueBool()) {
    // Without the gateway the platform can take the VPC down; whatever this
    // answers, the delete below decides.
    gen::UpdateVPCRequest off;
    off.InternetGateway = false;
    auto switched = t.client.network->UpdateVPCWithResponse(ctx, project, id, nullptr, off);
    if (!switched && t.logger != nullptr) {
      t.logger->Warn("disabling the VPC internet gateway before delete failed; attempting the delete anyway",
                     {{"vpcId", id}, {"err", switched.error().Text()}});
    }
  }
  // The delete request is sent while the arguments are evaluated; the lambda then rereads the VPC
  // under the context it is handed.
  return common::DeletedAndGone(ctx, t, "VPC", id, common::kAcceptedTyped,
                                t.client.network->DeleteVPCWithResponse(ctx, project, id, nullptr),
                                [&](const base::Context& c) { return resource_vpc::Frame::Get(t, c, m); });
}

}  // namespace network
