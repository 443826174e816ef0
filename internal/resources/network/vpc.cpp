/*
 * Deletes a VPC in two steps: a known, enabled internet gateway is switched off, then the DELETE
 * is sent and common::DeletedAndGone takes its answer and a GET probe to wait until the VPC is
 * gone.
 */
#include "internal/resources/network/vpc.h"

#include <string>

#include "framework/log/logger.h"
#include "internal/resources/common/waited_delete.h"

namespace network {

base::Result<gen::DeleteVPCResponse> deleteVpc(const common::frameTools& t, const base::Context& ctx,
                                               const VpcModel& m) {
  const std::string project = m.ProjectId.ValueString(), id = m.Id.ValueString();
  // Whatever the switch answers, the delete decides.
  if (tf::types::Known(m.InternetGateway) && m.InternetGateway.ValueBool()) {
    gen::UpdateVPCRequest off;
    // No other field is set, so the PATCH carries the gateway alone.
    off.InternetGateway = false;
    auto switched = t.client.network->UpdateVPCWithResponse(ctx, project, id, nullptr, off);
    if (!switched && t.logger != nullptr) {
      t.logger->Warn("disabling the VPC internet gateway before delete failed; attempting the delete anyway",
                     {{"vpcId", id}, {"err", switched.error().Text()}});
    }
  }
  // The DELETE goes out while the arguments are evaluated, after the switch has returned; the
  // lambda is the later probe.
  return common::DeletedAndGone(ctx, t, "VPC", id, common::kAcceptedTyped,
                                t.client.network->DeleteVPCWithResponse(ctx, project, id, nullptr),
                                [&](const base::Context& c) { return t.client.network->GetVPCWithResponse(c, project, id); });
}

}  // namespace network
