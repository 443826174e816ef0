// velmora_nat_gateway: the egress point of a VPC in one of its public
// subnets, with a floating IP of the project as its address (given as
// floating_ip_id or under the older name floating_ipid). Create waits until
// the gateway is available; the platform changes nothing of a gateway, so
// every configured input but the choice of spelling replaces it; Delete
// waits until the gateway is gone; ImportState takes "<project_id>/<id>"
// (or "<id>").
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_NAT_GATEWAY_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_NAT_GATEWAY_H_

#include <memory>

#include "api/gen/network.gen.h"
#include "codegen/generated/resource_nat_gateway.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/velmoraclient/wait_clock.h"

namespace network {

using resource_nat_gateway::NatGatewayModel;

// The floating IP of a planned gateway from either spelling
// (deprecated::Resolve: an error when they differ or neither is set; the
// schema marks floating_ipid deprecated, so the warning that it is set is
// the validation's, even when both agree).
tf::types::StringValue resolveNATFloatingIP(const NatGatewayModel& plan, tf::diag::Diagnostics& diags);

// Copies the platform's gateway into `model` (the generated copy, and the
// floating IP by hand). floating_ip_id is written
// unless the model holds the floating IP under floating_ipid alone (the
// configuration uses the old name); floating_ipid mirrors the answer only
// while it is set (an unknown one becomes null).
void syncNATGWState(NatGatewayModel& model, const gen::NATGateway& gateway, tf::diag::Diagnostics& diags);

// Scope "velmora_nat_gateway/<project>/<vpc_id>/<subnet_id>", fingerprint
// vpc_id|subnet_id|<floating IP>|region|availability_zone|tags.
common::IdempotencyInputs natCreateIdempotency(const NatGatewayModel& plan, const std::string& floating_ip);

std::unique_ptr<tf::resource::Resource> NewNATGatewayResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                                     const velmoraclient::WaitClock& clock);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_NAT_GATEWAY_H_
