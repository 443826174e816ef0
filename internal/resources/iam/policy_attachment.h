// velmora_iam_policy_attachment: one custom policy attached to a user, a
// group or a resource ARN, kept under the policy. Never changed in place.
// The constructor is in iam.h.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_POLICY_ATTACHMENT_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_POLICY_ATTACHMENT_H_

#include <tuple>

#include "api/gen/identity.gen.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"
#include "internal/resources/common/idempotency_inputs.h"

namespace iam {

struct policyAttachmentModel {
  tf::types::StringValue ID;
  tf::types::StringValue PolicyID;
  tf::types::StringValue TargetKind;
  tf::types::StringValue TargetRef;
  tf::types::StringValue ScopeType;
  tf::types::StringValue ScopeID;
  tf::types::StringValue CreatedAt;
  tf::types::StringValue CreatedBy;

  static constexpr auto kFields = std::tuple{tf::types::Field{"id", &policyAttachmentModel::ID},
                                             tf::types::Field{"policy_id", &policyAttachmentModel::PolicyID},
                                             tf::types::Field{"target_kind", &policyAttachmentModel::TargetKind},
                                             tf::types::Field{"target_ref", &policyAttachmentModel::TargetRef},
                                             tf::types::Field{"scope_type", &policyAttachmentModel::ScopeType},
                                             tf::types::Field{"scope_id", &policyAttachmentModel::ScopeID},
                                             tf::types::Field{"created_at", &policyAttachmentModel::CreatedAt},
                                             tf::types::Field{"created_by", &policyAttachmentModel::CreatedBy}};
};

// Scope "velmora_iam_policy_attachment/<policy_id>/<target_kind>/<target_ref>";
// fingerprint the same three joined by "|".
common::IdempotencyInputs policyAttachmentIdempotency(const policyAttachmentModel& plan);

// Copies the platform's attachment into `model`; an absent createdBy is null.
void applyAPI(policyAttachmentModel& model, const gen::PolicyAttachment& attachment);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_POLICY_ATTACHMENT_H_
