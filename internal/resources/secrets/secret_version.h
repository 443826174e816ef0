// The hooks of velmora_secrets_secret_version, whose resource is generated
// (codegen/secrets_secret_version.yaml): the put's sealed key and its judge
// of a version that still carries its stage. Its copy is the description's
// (the stage asked for, which no answer gives, "CURRENT" while unknown).
#ifndef VELMORA_INTERNAL_RESOURCES_SECRETS_SECRET_VERSION_H_
#define VELMORA_INTERNAL_RESOURCES_SECRETS_SECRET_VERSION_H_

#include <string>

#include "api/gen/secrets.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_secrets_secret_version.h"
#include "framework/diag/diagnostics.h"
#include "framework/schema/schema.h"
#include "internal/resources/common/client_base.h"
#include "internal/velmoraclient/replay.h"

namespace secrets {

using resource_secrets_secret_version::SecretsSecretVersionModel;

// The key of a version's put: scope the project and the secret; the value,
// its kind and its stage, sealed by `client` (the value is a secret), so that
// the same value put again finds the version it made and a new value makes a
// new one.
velmoraclient::IdempotentRequest secretVersionCreateRequest(const common::clientBase& client,
                                                            const SecretsSecretVersionModel& plan);

// True while the version read back after its put still carries the stage
// `plan` asks for (its own, else "CURRENT"); one that does not was an
// earlier put's answer.
bool versionCarriesStage(const SecretsSecretVersionModel& plan, const gen::SecretVersion& now);

}  // namespace secrets

#endif  // VELMORA_INTERNAL_RESOURCES_SECRETS_SECRET_VERSION_H_
