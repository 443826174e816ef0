#include "internal/resources/secrets/secret_version.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/types/primitive.h"

namespace secrets {

bool versionCarriesStage(const SecretsSecretVersionModel& plan, const gen::SecretVersion& now) {
  const std::string stage = Known(plan.VersionStage) ? plan.VersionStage.ValueString() : std::string("CURRENT");
  return std::find(now.VersionStages.begin(), now.VersionStages.end(), stage) != now.VersionStages.end();
}

}  // namespace secrets
