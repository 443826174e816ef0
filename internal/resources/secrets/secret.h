// velmora_secrets_secret: a secret's metadata (name, description, region,
// recovery window, tags), never its value. The resource is the generated
// unit (resource_secrets_secret::NewResource); these are its hooks and the
// steps the tests look at one by one. The create and its key, the soft
// delete, the update (no key of its own: the client gives the PATCH a
// random one) and the import are the description's.
#ifndef VELMORA_INTERNAL_RESOURCES_SECRETS_SECRET_H_
#define VELMORA_INTERNAL_RESOURCES_SECRETS_SECRET_H_

#include <string>

#include "api/gen/secrets.api.gen.h"
#include "api/gen/secrets.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_secrets_secret.h"
#include "framework/diag/diagnostics.h"
#include "framework/schema/schema.h"
#include "internal/resources/common/resource_frame.h"

namespace secrets {

using resource_secrets_secret::SecretsSecretModel;

// The generated schema with the resource's description and its own
// `recovery_window_days`: no default and no range check, so a create sends
// a window only when one is configured and the platform judges it.
tf::schema::Schema secretSchema(const base::Context& ctx);

// The project and the secret a stored state names. An `id` "p-.../<secret>"
// names its project itself, and that project is written into
// `model.ProjectId`; any other `id` is the secret's identifier whole, in the
// stored `project_id` (empty when unset).
struct secretAddress {
  std::string project;
  std::string secret;
};
secretAddress secretAddressOf(SecretsSecretModel& model);

// True while the secret read back after its create is not scheduled for
// deletion.
bool secretAlive(const gen::Secret& now);

// The read at the address the state names (secretAddressOf).
base::Result<gen::GetSecretResponse> getSecret(const common::frameTools& t, const base::Context& ctx,
                                               const SecretsSecretModel& m);

}  // namespace secrets

#endif  // VELMORA_INTERNAL_RESOURCES_SECRETS_SECRET_H_
