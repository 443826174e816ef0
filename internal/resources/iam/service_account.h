// velmora_iam_service_account_key: a signing key of a service account (the
// account itself is the generated unit resource_iam_service_account). The
// constructor is in iam.h.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_SERVICE_ACCOUNT_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_SERVICE_ACCOUNT_H_


#include "api/gen/identity.gen.h"
#include "codegen/generated/resource_iam_service_account_key.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"

namespace iam {

using serviceAccountKeyModel = resource_iam_service_account_key::IamServiceAccountKeyModel;

// The state of a created key: `id`, `label` and `secret` (null when the
// answer holds none) from the answer; a label the answer leaves out stays as
// planned ("" when it was not); `ttl` as planned, "" when it was not; the
// rest as planned.
void applyCreatedKey(serviceAccountKeyModel& model, const gen::SigningKey& key);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_SERVICE_ACCOUNT_H_
