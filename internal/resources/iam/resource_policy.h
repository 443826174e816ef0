// velmora_iam_resource_policy: the statements saying which principals may do
// what to one resource, named by its ARN (also the `id`). Create and Update
// are one put of the whole list. The constructor is in iam.h.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_RESOURCE_POLICY_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_RESOURCE_POLICY_H_

#include <tuple>

#include "api/gen/identity.gen.h"
#include "framework/diag/diagnostics.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/iam/statements.h"

namespace iam {

struct resourcePolicyModel {
  tf::types::StringValue ID;
  tf::types::StringValue ResourceArn;
  tf::types::ListValue Statements = nullStatements();
  tf::types::StringValue ResourceKey;
  tf::types::StringValue ScopeType;
  tf::types::StringValue ScopeID;
  tf::types::StringValue CreatedAt;
  tf::types::StringValue UpdatedAt;
  tf::types::StringValue CreatedBy;

  static constexpr auto kFields = std::tuple{tf::types::Field{"id", &resourcePolicyModel::ID},
                                             tf::types::Field{"resource_arn", &resourcePolicyModel::ResourceArn},
                                             tf::types::Field{"statements", &resourcePolicyModel::Statements},
                                             tf::types::Field{"resource_key", &resourcePolicyModel::ResourceKey},
                                             tf::types::Field{"scope_type", &resourcePolicyModel::ScopeType},
                                             tf::types::Field{"scope_id", &resourcePolicyModel::ScopeID},
                                             tf::types::Field{"created_at", &resourcePolicyModel::CreatedAt},
                                             tf::types::Field{"updated_at", &resourcePolicyModel::UpdatedAt},
                                             tf::types::Field{"created_by", &resourcePolicyModel::CreatedBy}};
};

// Copies the platform's policy into `model`; the model's statements stay
// where the answer says the same (keepEquivalentStatements).
void applyAPI(resourcePolicyModel& model, const gen::ResourcePolicy& policy, tf::diag::Diagnostics& diags);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_RESOURCE_POLICY_H_
