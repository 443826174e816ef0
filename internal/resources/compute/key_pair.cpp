#include "internal/resources/compute/key_pair.h"

#include <memory>

#include "api/gen/compute.api.gen.h"
#include "base/text.h"
#include "codegen/generated/resource_key_pair_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/compute/compute.h"
#include "internal/validators/validators.h"

namespace compute {

namespace resource = tf::resource;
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

namespace {

struct keyPairShape : resource_key_pair::Frame {
  static tf::schema::Schema Schema(const base::Context& ctx) {
    tf::schema::Schema s = resource_key_pair::KeyPairResourceSchema(ctx);
    if (auto it = s.attributes.find("public_key"); it != s.attributes.end()) {
      it->second.options.validators.push_back(validators::PublicKeyOnly());
    }
    return s;
  }
  static constexpr auto Sync = syncKeyPairState;
};

}  // namespace

std::unique_ptr<resource::Resource> NewKeyPairResource() {
  return std::make_unique<common::resourceFrame<keyPairShape>>();
}

}  // namespace compute
