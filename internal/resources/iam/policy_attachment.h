// velmora_iam_policy_attachment's steps of its own; the resource is the
// generated unit of codegen/iam_policy_attachment.yaml
// (resource_iam_policy_attachment::NewResource).
#ifndef VELMORA_INTERNAL_RESOURCES_IAM_POLICY_ATTACHMENT_H_
#define VELMORA_INTERNAL_RESOURCES_IAM_POLICY_ATTACHMENT_H_

#include <string_view>

#include "api/gen/identity.gen.h"
#include "base/context.h"
#include "codegen/generated/resource_iam_policy_attachment.h"
#include "framework/diag/diagnostics.h"
#include "framework/resource/resource.h"

namespace iam {

using policyAttachmentModel = resource_iam_policy_attachment::IamPolicyAttachmentModel;

// The import of "<policy_id>:<attachment_id>": both ids into the state;
// "Invalid import ID" for any other form.
void importPolicyAttachment(const base::Context& ctx, const tf::resource::ImportStateRequest& req,
                            tf::resource::ImportStateResponse& resp, std::string_view default_project);

}  // namespace iam

#endif  // VELMORA_INTERNAL_RESOURCES_IAM_POLICY_ATTACHMENT_H_
