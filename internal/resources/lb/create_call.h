// The create the load balancer and the target group share: one POST under a
// deterministic key (common::CreateUnderKey), whose answer is the object the
// resource keeps; the read-back of the object it names only judges whether
// that object is gone.
#ifndef VELMORA_INTERNAL_RESOURCES_LB_CREATE_CALL_H_
#define VELMORA_INTERNAL_RESOURCES_LB_CREATE_CALL_H_

#include <string>
#include <utility>

#include "internal/resources/common/create.h"
#include "internal/resources/common/idempotency_inputs.h"

namespace lb {

// A create answered `status` with its record; an object still gone after the
// resend is named "<noun> <id> is gone right after its create", a
// read-back's error as it comes.
inline common::CreateCall createCall(std::string what, std::string noun, common::IdempotencyInputs key, int status) {
  std::string gone = noun + " {id} is gone right after its create";
  return {.what = std::move(what),
          .key = std::move(key),
          .noun = std::move(noun),
          .status = status,
          .gone = std::move(gone),
          .settle_failed = ""};
}

}  // namespace lb

#endif  // VELMORA_INTERNAL_RESOURCES_LB_CREATE_CALL_H_
