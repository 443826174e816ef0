// What a create's idempotency key is made of (common/idempotency_inputs.h).
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_IDEMPOTENCY_INPUTS_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_IDEMPOTENCY_INPUTS_H_

#include "internal/resources/common/idempotency_inputs.h"

namespace compute {

using IdempotencyInputs = common::IdempotencyInputs;

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_IDEMPOTENCY_INPUTS_H_
