#include "internal/resources/secrets/secret_version.h"

#include <algorithm>
#include <string>
#include <vector>

#include "api/gen/secrets.api.gen.h"
#include "codegen/generated/resource_secrets_secret_version_api.h"
#include "framework/types/collection.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/model_values.h"
#include "internal/velmoraclient/idempotency.h"

namespace secrets {

namespace types = tf::types;
using velmoraclient::StringOrEmpty;

void syncVersionState(const base::Context&, SecretsSecretVersionModel& model, const gen::SecretVersion& v,
                      tf::diag::Diagnostics& diags) {
  resource_secrets_secret_version::Sync(model, v, diags);
  if (!Known(model.VersionStage)) model.VersionStage = types::StringValue::Known("CURRENT");
  std::vector<types::AnyValue> stages;
  for (const std::string& stage : v.VersionStages) stages.emplace_back(types::StringValue::Known(stage));
  model.VersionStages = types::ListValue::New(types::StringType(), std::move(stages), diags);
}

common::CreatedObject<gen::SecretVersion> putSecretVersion(const common::frameTools& t, const base::Context& ctx,
                                                           SecretsSecretVersionModel& m, tf::diag::Diagnostics& diags) {
  const gen::SecretValuePutRequest body = resource_secrets_secret_version::CreateBody(m, diags);
  const std::string project = m.ProjectId.ValueString();
  const std::string secret = m.SecretId.ValueString();
  const std::string stage = Known(m.VersionStage) ? m.VersionStage.ValueString() : std::string("CURRENT");
  const velmoraclient::IdempotentRequest key = secretVersionCreateRequest(t.client, m);
  // A version that is gone, or no longer carries the stage asked for, was
  // the answer of an earlier put of the same value, since superseded (A,
  // then B, then A again must make A current once more).
  return common::CreateUnderKey(
      t.client, t.logger, {.what = key.what, .key = common::InputsOf(key), .noun = "secret version"},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.secrets->PutSecretValueWithResponse(ctx, project, secret, body, {editor});
      },
      &gen::PutSecretValueResponse::JSON201, [&](const gen::SecretVersion& made) {
        return common::LiveRecord(t.client,
                                  t.client.secrets->GetSecretVersionWithResponse(ctx, project, secret, made.Id),
                                  [&](const gen::SecretVersion& now) {
                                    const auto& stages = now.VersionStages;
                                    return std::find(stages.begin(), stages.end(), stage) != stages.end();
                                  });
      });
}

velmoraclient::IdempotentRequest secretVersionCreateRequest(const common::clientBase& client,
                                                            const SecretsSecretVersionModel& plan) {
  // Every input replaces the version, so each is in; the value is a secret,
  // so the fingerprint is sealed under the provider's key.
  return {.what = "velmora_secrets_secret_version create",
          .scope = "velmora_secrets_secret_version/" + StringOrEmpty(plan.ProjectId) + "/" +
                   StringOrEmpty(plan.SecretId),
          .fingerprint = client.SealedFingerprint(velmoraclient::Fingerprint(
              {StringOrEmpty(plan.SecretString), StringOrEmpty(plan.ValueKind), StringOrEmpty(plan.VersionStage)})),
          .revision = {}};
}

}  // namespace secrets
