// velmora_iam_service_account_key: a signing key of a service account; the
// hooks of its generated unit.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_SERVICE_ACCOUNT_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_SERVICE_ACCOUNT_H_

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_iam_service_account_key.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/resource_frame.h"

namespace iam {

using serviceAccountKeyModel = resource_iam_service_account_key::IamServiceAccountKeyModel;

// The state of a created key: `id`, `label` and `secret` (null when the
// answer holds none) from the answer; a label the answer leaves out stays as
// planned ("" when it was not); `ttl` as planned, "" when it was not; the
// rest as planned.
void applyCreatedKey(serviceAccountKeyModel& model, const gen::SigningKey& key);

// Every input replaces a key: an update, which no plan reaches, is refused
// in the key's own words and sends nothing.
base::Result<gen::GetSigningKeyResponse> refuseKeyUpdate(const common::frameTools& t, const base::Context& ctx,
                                                         const serviceAccountKeyModel& plan,
                                                         const serviceAccountKeyModel& prior,
                                                         tf::diag::Diagnostics& diags);

// The create under the description's key. The platform replays the whole
// answer, secret included, so a create repeated after a lost answer gets the
// secret it made: the answer is the state, and its body, which holds the
// secret, never goes into an error (named by its status alone). The read,
// which carries no secret, only judges: a key that reads 404 or revoked was
// the replay of an earlier create, whose key was revoked since. The frame's
// Create.
common::CreatedObject<gen::SigningKey> createSigningKey(const common::frameTools& t, const base::Context& ctx,
                                                        serviceAccountKeyModel& m, tf::diag::Diagnostics& diags);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_SERVICE_ACCOUNT_H_
