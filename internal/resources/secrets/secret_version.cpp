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

bool versionCarriesStage(const SecretsSecretVersionModel& plan, const gen::SecretVersion& now) {
  const std::string stage = Known(plan.VersionStage) ? plan.VersionStage.ValueString() : std::string("CURRENT");
  return std::find(now.VersionStages.begin(), now.VersionStages.end(), stage) != now.VersionStages.end();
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
