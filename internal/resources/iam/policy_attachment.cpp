#include "internal/resources/iam/policy_attachment.h"

#include <string>

#include "api/gen/identity.api.gen.h"
#include "codegen/generated/resource_iam_policy_attachment_listing.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/iam/role_binding.h"

namespace iam {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

void importPolicyAttachment(const base::Context&, const resource::ImportStateRequest& req,
                            resource::ImportStateResponse& resp, std::string_view) {
  std::string policy, attachment;
  if (!bindingFromImportID(req.id, "Expected `<policy_id>:<attachment_id>` (e.g. `cp-abc:pa-xyz`), got ", policy,
                           attachment, resp.diagnostics)) {
    return;
  }
  resp.diagnostics.Append(
      resp.state.SetAttribute(AttributePath().WithAttributeName("policy_id"), types::StringValue::Known(policy)));
  resp.diagnostics.Append(
      resp.state.SetAttribute(AttributePath().WithAttributeName("id"), types::StringValue::Known(attachment)));
}

common::CreatedObject<gen::PolicyAttachment> createPolicyAttachment(const common::frameTools& t,
                                                                    const base::Context& ctx,
                                                                    policyAttachmentModel& m,
                                                                    tf::diag::Diagnostics& diags) {
  const gen::PolicyAttachRequest body = resource_iam_policy_attachment::CreateBody(m, diags);
  const std::string policy = m.PolicyId.ValueString();
  return common::CreateUnderKey(
      t.client, t.logger,
      {.what = "velmora_iam_policy_attachment create", .key = resource_iam_policy_attachment::CreateKey(m),
       .noun = "policy attachment"},
      [&](const gen::RequestEditorFn& editor) {
        return t.client.identity->AttachPolicyWithResponse(ctx, policy, body, {editor});
      },
      &gen::AttachPolicyResponse::JSON201,
      [&](const gen::PolicyAttachment& created) {
        policyAttachmentModel made;
        made.PolicyId = types::StringValue::Known(policy);
        made.Id = types::StringValue::Known(created.Id);
        return resource_iam_policy_attachment::FindListedMember(t.client, ctx, made);
      });
}

}  // namespace iam
