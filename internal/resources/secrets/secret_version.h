// The hooks of velmora_secrets_secret_version, whose resource is generated
// (codegen/secrets_secret_version.yaml): the put's judge of a version that
// still carries its stage, and the check of a key_value_json value. Its copy (the stage asked for, which no answer
// gives, "CURRENT" while unknown) and its sealed key are the description's.
#ifndef VELMORA_INTERNAL_RESOURCES_SECRETS_SECRET_VERSION_H_
#define VELMORA_INTERNAL_RESOURCES_SECRETS_SECRET_VERSION_H_

#include "api/gen/secrets.gen.h"
#include "framework/diag/diagnostics.h"
#include "codegen/generated/resource_secrets_secret_version.h"

namespace secrets {

using resource_secrets_secret_version::SecretsSecretVersionModel;

// True while the version read back after its put still carries the stage
// `plan` asks for (its own, else "CURRENT"); one that does not was an
// earlier put's answer.
bool versionCarriesStage(const SecretsSecretVersionModel& plan, const gen::SecretVersion& now);

// The check of the configuration: with `value_kind` "key_value_json", a
// known `secret_string` must be one JSON object ("Invalid JSON" at
// value_kind otherwise, whose line the CLI may quote, never secret_string's).
// The detail names the fault, never the value.
void checkVersionValue(const SecretsSecretVersionModel& config, tf::diag::Diagnostics& diags);

}  // namespace secrets

#endif  // VELMORA_INTERNAL_RESOURCES_SECRETS_SECRET_VERSION_H_
