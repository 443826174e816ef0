// velmora_iam_service_account_key: a signing key of a service account. It is
// a generated unit (resource_iam_service_account_key::NewResource), as the
// account itself is (resource_iam_service_account); these are the key's
// hooks.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_SERVICE_ACCOUNT_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_SERVICE_ACCOUNT_H_

#include "api/gen/identity.api.gen.h"
#include "api/gen/identity.gen.h"
#include "base/context.h"
#include "base/error.h"
#include "codegen/generated/resource_iam_service_account_key.h"
#include "framework/diag/diagnostics.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/resource_frame.h"

namespace iam {

using serviceAccountKeyModel = resource_iam_service_account_key::IamServiceAccountKeyModel;

// The state of a created key: `id`, `label` and `secret` (null when the
// answer holds none) from the answer; a label the answer leaves out stays as
// planned ("" when it was not); `ttl` as planned, "" when it was not; the
// rest as planned.
void applyCreatedKey(serviceAccountKeyModel& model, const gen::SigningKey& key);

// The create under the key's deterministic key (scope the project and the
// account, fingerprint the label and the lifetime), its answer withheld from
// errors. The answer is what the state keeps: a read-back only judges it,
// and a key that reads 404 or revoked was the replay of an earlier create,
// whose key was revoked since, so it is sent once more under a fresh key.
common::CreatedObject<gen::SigningKey> createServiceAccountKey(const common::frameTools& t, const base::Context& ctx,
                                                               serviceAccountKeyModel& m,
                                                               tf::diag::Diagnostics& diags);

// Refuses every update: a key's inputs all replace it.
base::Result<gen::GetSigningKeyResponse> refuseKeyUpdate(const common::frameTools& t, const base::Context& ctx,
                                                         const serviceAccountKeyModel& plan,
                                                         const serviceAccountKeyModel& prior,
                                                         tf::diag::Diagnostics& diags);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_SERVICE_ACCOUNT_H_
