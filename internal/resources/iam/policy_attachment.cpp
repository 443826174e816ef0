#include "internal/resources/iam/policy_attachment.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "codegen/generated/resource_iam_policy_attachment_api.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/iam/iam.h"
#include "internal/resources/iam/role_binding.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace iam {

namespace resource = tf::resource;
namespace types = tf::types;
using tf::tftypes::AttributePath;

namespace {

// The attachment `id` among `policy`'s; nullopt when the policy or the
// attachment is not there.
base::Result<std::optional<gen::PolicyAttachment>> findAttachment(const base::Context& ctx,
                                                                  const common::clientAPI& client,
                                                                  const std::string& policy, const std::string& id) {
  auto answer = client.identity->ListPolicyAttachmentsWithResponse(ctx, policy);
  if (!answer) return std::unexpected(std::move(answer.error()));
  if (answer->StatusCode() == 404) return std::nullopt;
  if (!answer->JSON200) return std::unexpected(client.HTTPError(answer->StatusCode(), answer->Body));
  for (gen::PolicyAttachment& a : answer->JSON200->Items) {
    if (a.Id == id) return std::optional<gen::PolicyAttachment>(std::move(a));
  }
  return std::nullopt;
}

// The import of both ids, the create under the attachment's own key read
// back among the policy's, and the read among them; the detach is the
// description's.
struct policyAttachmentShape : resource_iam_policy_attachment::Frame {
  static void Import(const base::Context&, const resource::ImportStateRequest& req,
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

  static constexpr const char* kCreate = "Create policy attachment";
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& diags) {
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
        [&](const gen::PolicyAttachment& created) { return findAttachment(ctx, t.client, policy, created.Id); });
  }
  static constexpr auto SyncCreated = resource_iam_policy_attachment::Sync;
};

class policyAttachmentResource final : public common::resourceFrame<policyAttachmentShape> {
 public:
  using resourceFrame::resourceFrame;

  void Read(const base::Context& ctx, const resource::ReadRequest& req, resource::ReadResponse& resp) override {
    common::ReadListed<policyAttachmentModel>(
        req, resp, client, "Read policy attachment",
        [](policyAttachmentModel& m, const gen::PolicyAttachmentList& attachments) {
          for (const gen::PolicyAttachment& a : attachments.Items) {
            if (a.Id != m.Id.ValueString()) continue;
            // Texts and times copy without a diagnostic.
            tf::diag::Diagnostics none;
            resource_iam_policy_attachment::Sync(m, a, none);
            return true;
          }
          return false;
        },
        [&](const policyAttachmentModel& m) {
          return client->identity->ListPolicyAttachmentsWithResponse(ctx, m.PolicyId.ValueString());
        });
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewPolicyAttachmentResource() {
  return std::make_unique<policyAttachmentResource>();
}

}  // namespace iam
