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

base::Result<gen::GetSigningKeyResponse> refuseKeyUpdate(const common::frameTools&, const base::Context&,
                                                         const serviceAccountKeyModel&, const serviceAccountKeyModel&,
                                                         tf::diag::Diagnostics& diags) {
  const std::string detail = "signing keys are immutable; use lifecycle.replace_triggered_by or destroy+create";
  diags.AddError(resource_iam_service_account_key::Frame::kUpdate, detail);
  return base::Fail(detail);
}

common::CreatedObject<gen::SigningKey> createSigningKey(const common::frameTools& t, const base::Context& ctx,
                                                        serviceAccountKeyModel& m, tf::diag::Diagnostics& diags) {
  const gen::CreateSigningKeyRequest body = resource_iam_service_account_key::CreateBody(m, diags);
  if (diags.HasError()) return {};
  const std::string project = m.ProjectId.ValueString();
  const std::string account = m.ServiceAccountId.ValueString();
  return common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_iam_service_account_key create",
       .key = resource_iam_service_account_key::CreateKey(m),
       .noun = "signing key",
       .body = common::AnswerBody::kWithheld},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.identity->CreateSigningKeyWithResponse(ctx, project, account, body, {editor});
      },
      &gen::CreateSigningKeyResponse::JSON201,
      common::KeepingTheAnswer(common::ReadBackAlive(
          t.client, &gen::SigningKey::Id,
          [&](const std::string& id) { return t.client.identity->GetSigningKeyWithResponse(ctx, project, account, id); },
          [](const gen::SigningKey& key) { return !key.RevokedAt; }, m)));
}

}  // namespace iam
