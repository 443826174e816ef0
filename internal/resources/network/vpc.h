// velmora_vpc: a tenant VPC of a project. Create waits until the VPC is
// available; the display name, description, DNS flags, internet gateway and
// tags change in place; Delete switches the internet gateway off, deletes
// and waits until the VPC is gone; ImportState takes "<project_id>/<id>" (or
// "<id>" with a default project).
//
// The steps below are declared for tests; none keeps state between calls.
#ifndef VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_H_
#define VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_H_

#include <memory>

#include "api/gen/network.gen.h"
#include "codegen/generated/resource_vpc.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/velmoraclient/wait_clock.h"

namespace network {

using resource_vpc::VpcModel;

// Copies the platform's VPC into `model`. description and arn are known when
// present (even empty), transit_ip and dhcp_options_id only when not empty;
// a planned "" description or empty tags map the answer leaves out stays.
void syncVPCState(VpcModel& model, const gen::VPC& vpc, tf::diag::Diagnostics& diags);

// Create: scope "velmora_vpc/<project>/<name>", fingerprint
// name|cidr_block|region (the region also decides the VPC and is sent).
common::IdempotencyInputs vpcCreateIdempotency(const VpcModel& plan);
// Update: scope "velmora_vpc/update/<project>/<id>", fingerprint
// display_name|description|internet_gateway|dns_hostnames|dns_resolution|tags.
common::IdempotencyInputs vpcUpdateIdempotency(const VpcModel& plan);

// A configured velmora_vpc that waits on `clock`; for tests.
std::unique_ptr<tf::resource::Resource> NewVPCResourceForTest(std::shared_ptr<const common::clientAPI> client,
                                                              const velmoraclient::WaitClock& clock);

}  // namespace network

#endif  // VELMORA_INTERNAL_RESOURCES_NETWORK_VPC_H_
