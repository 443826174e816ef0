// velmora_iam_custom_policy and velmora_iam_custom_role: named sets of
// authored statements that the platform compiles to Cedar. A policy lives in
// an organization or project and is addressed by its identifier; a role is
// granted by bindings and addressed by its name. Both are forced out on
// destroy. The constructors are in iam.h.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_CUSTOM_POLICY_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_CUSTOM_POLICY_H_

#include <tuple>
#include <vector>

#include "api/gen/identity.gen.h"
#include "framework/diag/diagnostics.h"
#include "framework/log/logger.h"
#include "framework/types/collection.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/idempotency_inputs.h"
#include "internal/resources/iam/statements.h"

namespace iam {

struct customPolicyModel {
  tf::types::StringValue ID;
  tf::types::StringValue Name;
  tf::types::StringValue ScopeType;
  tf::types::StringValue ScopeID;
  tf::types::StringValue Description;
  tf::types::ListValue Statements = nullStatements();
  tf::types::StringValue Cedar;
  tf::types::StringValue CreatedAt;
  tf::types::StringValue UpdatedAt;
  tf::types::StringValue CreatedBy;

  static constexpr auto kFields = std::tuple{tf::types::Field{"id", &customPolicyModel::ID},
                                             tf::types::Field{"name", &customPolicyModel::Name},
                                             tf::types::Field{"scope_type", &customPolicyModel::ScopeType},
                                             tf::types::Field{"scope_id", &customPolicyModel::ScopeID},
                                             tf::types::Field{"description", &customPolicyModel::Description},
                                             tf::types::Field{"statements", &customPolicyModel::Statements},
                                             tf::types::Field{"cedar", &customPolicyModel::Cedar},
                                             tf::types::Field{"created_at", &customPolicyModel::CreatedAt},
                                             tf::types::Field{"updated_at", &customPolicyModel::UpdatedAt},
                                             tf::types::Field{"created_by", &customPolicyModel::CreatedBy}};
};

struct customRoleModel {
  tf::types::StringValue ID;
  tf::types::StringValue Name;
  tf::types::StringValue ScopeType;
  tf::types::StringValue Description;
  tf::types::ListValue Statements = nullStatements();
  tf::types::StringValue Cedar;
  tf::types::StringValue CreatedAt;
  tf::types::StringValue UpdatedAt;
  tf::types::StringValue CreatedBy;

  static constexpr auto kFields = std::tuple{tf::types::Field{"id", &customRoleModel::ID},
                                             tf::types::Field{"name", &customRoleModel::Name},
                                             tf::types::Field{"scope_type", &customRoleModel::ScopeType},
                                             tf::types::Field{"description", &customRoleModel::Description},
                                             tf::types::Field{"statements", &customRoleModel::Statements},
                                             tf::types::Field{"cedar", &customRoleModel::Cedar},
                                             tf::types::Field{"created_at", &customRoleModel::CreatedAt},
                                             tf::types::Field{"updated_at", &customRoleModel::UpdatedAt},
                                             tf::types::Field{"created_by", &customRoleModel::CreatedBy}};
};

// Policy: scope "velmora_iam_custom_policy/<scope_type>/<scope_id>/<name>",
// fingerprint scope_type|scope_id|name. Role: scope
// "velmora_iam_custom_role/<name>", fingerprint name|scope_type (the scope
// type is sent and replaces the role, so it belongs to the key).
common::IdempotencyInputs customPolicyIdempotency(const customPolicyModel& plan);
common::IdempotencyInputs customRoleIdempotency(const customRoleModel& plan);

// Copies the platform's object into `model`. An absent or empty description
// is null unless the model holds "" (planned or stored); the model's
// statements stay where the answer says the same (keepEquivalentStatements).
void applyAPI(customPolicyModel& model, const gen::CustomPolicy& policy, tf::diag::Diagnostics& diags);
void applyAPI(customRoleModel& model, const gen::CustomRole& role, tf::diag::Diagnostics& diags);

// The creates under their deterministic keys and the read-back of the
// object each answer names; each is sent once more with a fresh key when
// that object is gone (the answer was the replay of an earlier create's).
// `logger` may be null.
common::CreatedObject<gen::CustomPolicy> createCustomPolicy(const base::Context& ctx, const common::clientAPI& client,
                                                            const tf::log::Logger* logger,
                                                            const customPolicyModel& plan,
                                                            const std::vector<gen::PolicyStatement>& statements);
common::CreatedObject<gen::CustomRole> createCustomRole(const base::Context& ctx, const common::clientAPI& client,
                                                        const tf::log::Logger* logger, const customRoleModel& plan,
                                                        const std::vector<gen::PolicyStatement>& statements);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_CUSTOM_POLICY_H_
