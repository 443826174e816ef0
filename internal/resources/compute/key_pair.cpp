/*
 * Fills the model through the generated Sync, then restores the held public key if only its
 * surrounding white space differs.
 */
#include "internal/resources/compute/key_pair.h"

#include "base/text.h"
#include "codegen/generated/resource_key_pair_api.h"

namespace compute {

void syncKeyPair(resource_key_pair::KeyPairModel& m, const gen::KeyPair& kp, tf::diag::Diagnostics& diags) {
  // Saved first because Sync writes the platform's text over it.
  const tf::types::StringValue held = m.PublicKey;
  resource_key_pair::Sync(m, kp, diags);
  if (tf::types::Known(held) && base::TrimSpace(held.ValueString()) == base::TrimSpace(kp.PublicKey)) {
    m.PublicKey = held;
  }
}

}  // namespace compute
