#include "internal/resources/iam/service_account.h"

#include "codegen/generated/resource_iam_service_account_key_api.h"
#include "internal/resources/common/model_values.h"

namespace iam {

namespace types = tf::types;

void applyCreatedKey(serviceAccountKeyModel& model, const gen::SigningKey& key) {
  model.Id = types::StringValue::Known(key.Id);
  if (key.Label) {
    model.Label = types::StringValue::Known(*key.Label);
  } else if (!Known(model.Label)) {
    model.Label = types::StringValue::Known("");
  }
  if (!Known(model.Ttl)) model.Ttl = types::StringValue::Known("");
  model.Secret = common::NullableString(key.Secret);
}

bool keyNotRevoked(const gen::SigningKey& key) { return !key.RevokedAt; }

base::Result<gen::GetSigningKeyResponse> refuseKeyUpdate(const common::frameTools&, const base::Context&,
                                                         const serviceAccountKeyModel&, const serviceAccountKeyModel&,
                                                         tf::diag::Diagnostics& diags) {
  const std::string detail = "signing keys are immutable; use lifecycle.replace_triggered_by or destroy+create";
  diags.AddError(resource_iam_service_account_key::Frame::kUpdate, detail);
  return base::Fail(detail);
}

}  // namespace iam
