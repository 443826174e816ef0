#include "internal/resources/iam/group.h"

#include <string>

#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace iam {

common::IdempotencyInputs groupIdempotency(const groupModel& plan) {
  const std::string name = velmoraclient::StringOrEmpty(plan.Name);
  return {.scope = "velmora_iam_group/" + name, .fingerprint = velmoraclient::Fingerprint({name})};
}

}  // namespace iam
