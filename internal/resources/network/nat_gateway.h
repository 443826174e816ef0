// velmora_nat_gateway's hooks (a generated unit); none keeps state between
// calls.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_NAT_GATEWAY_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_NAT_GATEWAY_H_

#include <string>

#include "api/gen/network.gen.h"
#include "codegen/generated/resource_nat_gateway.h"
#include "framework/diag/diagnostics.h"
#include "base/context.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/resources/common/resource_frame.h"

namespace network {

using resource_nat_gateway::NatGatewayModel;

// The floating IP of a planned gateway from either spelling
// (deprecated::Resolve: an error when they differ or neither is set, and a
// warning that asks to remove floating_ipid when both agree, beside the
// framework's own that the schema's deprecation gives at validation).
tf::types::StringValue resolveNATFloatingIP(const NatGatewayModel& plan, tf::diag::Diagnostics& diags);

// The configuration's floating IP, refused before any plan when the two
// spellings leave the gateway without one or name two different ones: the
// platform holds a gateway's floating IP from its create to its delete, so
// neither a change in place nor a replacement could apply such a plan (a
// replacement would delete the gateway and then fail its create). The
// errors are resolveNATFloatingIP's; the warning of both spellings agreeing
// is the create's alone. A spelling still unknown leaves it to the create.
void validateNATFloatingIP(const NatGatewayModel& config, tf::diag::Diagnostics& diags);

// Copies the platform's gateway into `model` (the generated copy, and the
// floating IP by hand). floating_ip_id is written
// unless the model holds the floating IP under floating_ipid alone (the
// configuration uses the old name); floating_ipid mirrors the answer only
// while it is set (an unknown one becomes null).
void syncNATGWState(NatGatewayModel& model, const gen::NATGateway& gateway, tf::diag::Diagnostics& diags);

// Scope "velmora_nat_gateway/<project>/<vpc_id>/<subnet_id>", fingerprint
// vpc_id|subnet_id|<floating IP>|region|availability_zone|tags.
common::IdempotencyInputs natCreateIdempotency(const NatGatewayModel& plan, const std::string& floating_ip);

// The create under natCreateIdempotency's key, the floating IP resolved
// from either name, then the wait until the gateway is available.
common::CreatedObject<gen::NATGateway> createNATGateway(const common::frameTools& t, const base::Context& ctx,
                                                        NatGatewayModel& m, tf::diag::Diagnostics& diags);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_NAT_GATEWAY_H_
