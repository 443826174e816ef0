// The area's name for what a create's or update's idempotency key is made
// of: the scope that names the object and the fingerprint of the inputs
// the request sends (common::IdempotencyInputs).
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_IDEMPOTENCY_INPUTS_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_IDEMPOTENCY_INPUTS_H_

#include "internal/resources/common/idempotency_inputs.h"

namespace iam {

using IdempotencyInputs = common::IdempotencyInputs;

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_IDEMPOTENCY_INPUTS_H_
