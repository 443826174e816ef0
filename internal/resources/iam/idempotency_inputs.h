// What a create's idempotency key is made of: the scope that names the
// object and the fingerprint of the inputs the request sends.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_IDEMPOTENCY_INPUTS_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_IDEMPOTENCY_INPUTS_H_

#include <string>

namespace iam {

struct IdempotencyInputs {
  std::string scope;
  std::string fingerprint;
};

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_IDEMPOTENCY_INPUTS_H_
