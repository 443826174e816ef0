#include "internal/resources/iam/service_account.h"

#include <string>

#include "codegen/generated/resource_iam_service_account_key_api.h"
#include "internal/resources/common/client_api.h"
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

common::CreatedObject<gen::SigningKey> createServiceAccountKey(const common::frameTools& t, const base::Context& ctx,
                                                               serviceAccountKeyModel& m,
                                                               tf::diag::Diagnostics& diags) {
  const gen::CreateSigningKeyRequest body = resource_iam_service_account_key::CreateBody(m, diags);
  const std::string project = m.ProjectId.ValueString();
  const std::string account = m.ServiceAccountId.ValueString();
  // The platform replays the whole answer, secret included, so a create
  // repeated after a lost answer gets the secret it made; the read, which
  // carries none, only judges: a key that reads 404 or revoked was the
  // replay of an earlier create, whose key was revoked since.
  return common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_iam_service_account_key create", .key = resource_iam_service_account_key::CreateKey(m),
       .noun = "signing key", .body = common::AnswerBody::kWithheld},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.identity->CreateSigningKeyWithResponse(ctx, project, account, body, {editor});
      },
      &gen::CreateSigningKeyResponse::JSON201, common::KeepingTheAnswer([&](const gen::SigningKey& made) {
        return common::LiveRecord(t.client,
                                  t.client.identity->GetSigningKeyWithResponse(ctx, project, account, made.Id),
                                  [](const gen::SigningKey& now) { return !now.RevokedAt; });
      }));
}

base::Result<gen::GetSigningKeyResponse> refuseKeyUpdate(const common::frameTools&, const base::Context&,
                                                         const serviceAccountKeyModel&, const serviceAccountKeyModel&,
                                                         tf::diag::Diagnostics& diags) {
  diags.AddError("Update signing key",
                 "signing keys are immutable; use lifecycle.replace_triggered_by or destroy+create");
  return base::Fail("signing keys are immutable");
}

}  // namespace iam
