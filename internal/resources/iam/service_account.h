// velmora_iam_service_account: a non-human principal of one project. Its
// authority comes from role bindings; its signing keys are
// velmora_iam_service_account_key. The constructors are in iam.h.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_SERVICE_ACCOUNT_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_SERVICE_ACCOUNT_H_


#include "api/gen/identity.gen.h"
#include "codegen/generated/resource_iam_service_account.h"
#include "codegen/generated/resource_iam_service_account_key.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"

namespace iam {

using serviceAccountModel = resource_iam_service_account::IamServiceAccountModel;

// The update of a planned account over its prior state: displayName and
// description when their known planned texts differ (an unknown
// description, which the configuration leaves to the platform, is never
// sent), state when known and changed. Sent even when empty.
gen::UpdateServiceAccountRequest buildServiceAccountUpdate(const serviceAccountModel& plan,
                                                           const serviceAccountModel& prior);

using serviceAccountKeyModel = resource_iam_service_account_key::IamServiceAccountKeyModel;

// The state of a created key: `id`, `label` and `secret` (null when the
// answer holds none) from the answer; a label the answer leaves out stays as
// planned ("" when it was not); `ttl` as planned, "" when it was not; the
// rest as planned.
void applyCreatedKey(serviceAccountKeyModel& model, const gen::SigningKey& key);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_SERVICE_ACCOUNT_H_
