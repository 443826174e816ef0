// velmora_network_interface: a network interface (port) of a subnet. Create
// waits until the interface is available; the display name, description,
// security groups, source/destination check and tags change in place
// through the interface PATCH; the throughput, sent only at create,
// replaces the interface when a configured value changes; Delete waits
// until the interface is gone; ImportState takes "<project_id>/<id>" (or
// "<id>").
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_NETWORK_INTERFACE_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_NETWORK_INTERFACE_H_

#include "api/gen/network.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_network_interface.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/idempotency_inputs.h"

namespace network {

using resource_network_interface::NetworkInterfaceModel;

// Copies the platform's interface into `model`: the generated copy
// (security_group_ids keeps the model's order when it holds the same
// groups), and throughput_mbps, which the platform never reports, stays (an
// unknown one becomes null).
void syncNICState(const base::Context& ctx, NetworkInterfaceModel& model, const gen::NetworkInterface& nic,
                  tf::diag::Diagnostics& diags);

// Update: scope "velmora_network_interface/update/<id>", fingerprint
// display_name|description|security_group_ids|source_dest_check|tags.
common::IdempotencyInputs nicUpdateIdempotency(const NetworkInterfaceModel& plan);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_NETWORK_INTERFACE_H_
