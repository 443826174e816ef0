// What a create's or update's idempotency key is made of: the scope that
// names the object and the fingerprint of the inputs the request sends.
#ifndef VELMORA_INTERNAL_RESOURCES_COMMON_IDEMPOTENCY_INPUTS_H_
#define VELMORA_INTERNAL_RESOURCES_COMMON_IDEMPOTENCY_INPUTS_H_

#include <string>

namespace common {

struct IdempotencyInputs {
  std::string scope;
  std::string fingerprint;
};

}  // namespace common

#endif  // VELMORA_INTERNAL_RESOURCES_COMMON_IDEMPOTENCY_INPUTS_H_
