// velmora_iam_policy_attachment: one custom policy attached to a user, a
// group or a resource ARN, kept under the policy. Never changed in place.
// The constructor is in iam.h.
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_POLICY_ATTACHMENT_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_POLICY_ATTACHMENT_H_


#include "api/gen/identity.gen.h"
#include "codegen/generated/resource_iam_policy_attachment.h"
#include "framework/types/primitive.h"
#include "framework/types/reflect.h"

namespace iam {

using policyAttachmentModel = resource_iam_policy_attachment::IamPolicyAttachmentModel;

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_POLICY_ATTACHMENT_H_
