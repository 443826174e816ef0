// The hook of velmora_key_pair, whose resource is generated
// (codegen/key_pair.yaml): its copy of the platform's key pair.
#ifndef VELMORA_INTERNAL_RESOURCES_COMPUTE_KEY_PAIR_H_
#define VELMORA_INTERNAL_RESOURCES_COMPUTE_KEY_PAIR_H_

#include "api/gen/compute.gen.h"
#include "codegen/generated/resource_key_pair.h"
#include "framework/diag/diagnostics.h"

namespace compute {

// Copies the platform's key pair into `model`. The platform keeps the key
// without its surrounding white space (a key read with file() ends in a
// newline): the held text stays while it is the same key, so that the
// apply result matches the plan; a key that changed on the platform shows
// as the platform's.
void syncKeyPair(resource_key_pair::KeyPairModel& model, const gen::KeyPair& kp, tf::diag::Diagnostics& diags);

}  // namespace compute

#endif  // VELMORA_INTERNAL_RESOURCES_COMPUTE_KEY_PAIR_H_
