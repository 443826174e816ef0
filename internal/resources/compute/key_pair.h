// The hook of velmora_key_pair (codegen/key_pair.yaml, the generated
// resource_key_pair::NewResource): its state copy, which tests look at on
// its own.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_KEY_PAIR_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_KEY_PAIR_H_

#include "api/gen/compute.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_key_pair.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/compute/idempotency_inputs.h"

namespace compute {

// Copies what the platform reports of a key pair into `model`; absent
// optional fields become null. `public_key` keeps the model's text when it
// differs from the platform's copy only in surrounding white space.
void syncKeyPairState(const base::Context& ctx, resource_key_pair::KeyPairModel& model, const gen::KeyPair& key_pair,
                      tf::diag::Diagnostics& diags);

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_KEY_PAIR_H_
