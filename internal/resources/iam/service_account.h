// velmora_iam_service_account: a non-human principal of one project. Its
// authority comes from role bindings; its signing keys are
// velmora_iam_service_account_key. The constructors are in iam.h.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_SERVICE_ACCOUNT_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_SERVICE_ACCOUNT_H_

#include <tuple>

#include "api/gen/identity.gen.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/idempotency_inputs.h"

namespace iam {

struct serviceAccountModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue DisplayName;
  tf::types::StringValue Description;
  tf::types::StringValue State;

  static constexpr auto kFields = std::tuple{tf::types::Field{"id", &serviceAccountModel::ID},
                                             tf::types::Field{"project_id", &serviceAccountModel::ProjectID},
                                             tf::types::Field{"display_name", &serviceAccountModel::DisplayName},
                                             tf::types::Field{"description", &serviceAccountModel::Description},
                                             tf::types::Field{"state", &serviceAccountModel::State}};
};

// Scope "velmora_iam_service_account/<project>/<display_name>";
// fingerprint project|display_name. `plan` has its project filled.
common::IdempotencyInputs serviceAccountIdempotency(const serviceAccountModel& plan);

// The update of a planned account over its prior state: displayName and
// description when their known planned texts differ (an unknown
// description, which the configuration leaves to the platform, is never
// sent), state when known and changed. Sent even when empty.
gen::UpdateServiceAccountRequest buildServiceAccountUpdate(const serviceAccountModel& plan,
                                                           const serviceAccountModel& prior);

// Copies the platform's account into `model`; no description is "".
void applyAPI(serviceAccountModel& model, const gen::ServiceAccount& account);

struct serviceAccountKeyModel {
  tf::types::StringValue ID;
  tf::types::StringValue ProjectID;
  tf::types::StringValue ServiceAccountID;
  tf::types::StringValue Label;
  tf::types::StringValue TTL;
  tf::types::StringValue Secret;

  static constexpr auto kFields = std::tuple{
      tf::types::Field{"id", &serviceAccountKeyModel::ID},
      tf::types::Field{"project_id", &serviceAccountKeyModel::ProjectID},
      tf::types::Field{"service_account_id", &serviceAccountKeyModel::ServiceAccountID},
      tf::types::Field{"label", &serviceAccountKeyModel::Label},
      tf::types::Field{"ttl", &serviceAccountKeyModel::TTL},
      tf::types::Field{"secret", &serviceAccountKeyModel::Secret}};
};

// Scope "velmora_iam_service_account_key/<project>/<service_account_id>";
// fingerprint label|ttl ("" for either when not set). Both replace the key,
// and nothing secret is sent: the fingerprint stays plain. Two keys of one
// account with the same label and lifetime are one key to this rule: give
// each its own label. `plan` has its project filled.
common::IdempotencyInputs serviceAccountKeyIdempotency(const serviceAccountKeyModel& plan);

// The state of a created key: `id`, `label` and `secret` (null when the
// answer holds none) from the answer; a label the answer leaves out stays as
// planned ("" when it was not); `ttl` as planned, "" when it was not; the
// rest as planned.
void applyCreatedKey(serviceAccountKeyModel& model, const gen::SigningKey& key);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_SERVICE_ACCOUNT_H_
