#include "internal/resources/compute/key_pair.h"

#include "base/text.h"
#include "codegen/generated/resource_key_pair_api.h"
#include "internal/resources/common/model_values.h"

namespace compute {

namespace types = tf::types;
using resource_key_pair::KeyPairModel;

void syncKeyPairState(const base::Context&, KeyPairModel& model, const gen::KeyPair& kp, tf::diag::Diagnostics& diags) {
  resource_key_pair::Sync(model, kp, diags);
  // The platform keeps the key without its surrounding white space (a key
  // read with file() ends in a newline). The configured text stays while it
  // is the same key, so that the apply result matches the plan; a key that
  // changed on the platform shows as the platform's.
  const bool same_key = Known(model.PublicKey) &&
                        base::TrimSpace(model.PublicKey.ValueString()) == base::TrimSpace(kp.PublicKey);
  if (!same_key) model.PublicKey = types::StringValue::Known(kp.PublicKey);
}

}  // namespace compute
