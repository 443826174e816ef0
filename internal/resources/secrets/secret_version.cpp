#include "internal/resources/secrets/secret_version.h"

#include <algorithm>
#include <string>

#include "api/gen/json.h"
#include "framework/types/primitive.h"

namespace secrets {

bool versionCarriesStage(const SecretsSecretVersionModel& plan, const gen::SecretVersion& now) {
  const std::string stage = Known(plan.VersionStage) ? plan.VersionStage.ValueString() : std::string("CURRENT");
  return std::find(now.VersionStages.begin(), now.VersionStages.end(), stage) != now.VersionStages.end();
}

void checkVersionValue(const SecretsSecretVersionModel& config, tf::diag::Diagnostics& diags) {
  if (!Known(config.ValueKind) || config.ValueKind.ValueString() != "key_value_json") return;
  if (!Known(config.SecretString)) return;
  // The parser's text names the fault and its offset, never the input.
  const auto doc = gen::ParseJSON(config.SecretString.ValueString());
  if (doc && doc->IsObject()) return;
  // At value_kind, which asks for the JSON: the CLI quotes the configuration's
  // line of the attribute an error is at, and secret_string's holds the secret.
  diags.AddAttributeError(tf::tftypes::AttributePath().WithAttributeName("value_kind"), "Invalid JSON",
                          "with value_kind \"key_value_json\", secret_string must hold one JSON object, " +
                              (doc ? "not " + std::string(doc->KindName()) : "but it does not parse: " + doc.error().Text()));
}

}  // namespace secrets
