// velmora_instance_type: one entry of the operator's catalogue of instance
// types, addressed by its name. The constructor is in compute.h; these are
// the steps of its operations that tests look at one by one.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_TYPE_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_TYPE_H_

#include "api/gen/hosts.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_instance_type.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/compute/idempotency_inputs.h"

namespace compute {

// The create request of a planned entry: name, vcpus, memoryBytes,
// architecture and hypervisorDriver always (empty or 0 when not known),
// every optional field only when its attribute is known. A tags map that
// does not convert adds its diagnostics.
gen::CreateInstanceTypeRequest buildInstanceTypeCreateBody(const base::Context& ctx,
                                                           const resource_instance_type::InstanceTypeModel& model,
                                                           tf::diag::Diagnostics& diags);

// Copies what the platform reports of an entry into `model`; absent
// optional fields become null.
void syncInstanceTypeState(const base::Context& ctx, resource_instance_type::InstanceTypeModel& model,
                           const gen::InstanceType& instance_type, tf::diag::Diagnostics& diags);

// The scope and the fingerprint of a create's idempotency key: scope
// "velmora_instance_type/<name>"; fingerprint name|vcpus|memory_bytes|
// architecture|hypervisor_driver, then every other input the create sends,
// by attribute name: default_root_volume_bytes|description|disk_iops|
// disk_throughput_mbps|display_name|network_performance|
// network_throughput_mbps|tags.
IdempotencyInputs instanceTypeIdempotency(const resource_instance_type::InstanceTypeModel& model);

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_TYPE_H_
