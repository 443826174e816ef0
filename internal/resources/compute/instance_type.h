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

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_INSTANCE_TYPE_H_
