#include "internal/resources/iam/policy_attachment.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/read_delete.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/common/time_values.h"
#include "internal/resources/iam/iam.h"
#include "internal/resources/iam/role_binding.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace iam {

namespace resource = tf::resource;
namespace schema = tf::schema;
namespace types = tf::types;
using tf::tftypes::AttributePath;

common::IdempotencyInputs policyAttachmentIdempotency(const policyAttachmentModel& m) {
  using velmoraclient::StringOrEmpty;
  const std::string p = StringOrEmpty(m.PolicyId), k = StringOrEmpty(m.TargetKind), r = StringOrEmpty(m.TargetRef);
  return {.scope = "velmora_iam_policy_attachment/" + p + "/" + k + "/" + r,
          .fingerprint = velmoraclient::Fingerprint({p, k, r})};
}

void applyAPI(policyAttachmentModel& model, const gen::PolicyAttachment& a) {
  model.Id = types::StringValue::Known(a.Id);
  model.PolicyId = types::StringValue::Known(a.PolicyId);
  model.TargetKind = types::StringValue::Known(a.TargetKind.Value());
  model.TargetRef = types::StringValue::Known(a.TargetRef);
  model.ScopeType = types::StringValue::Known(a.ScopeType.Value());
  model.ScopeId = types::StringValue::Known(a.ScopeId);
  model.CreatedAt = types::StringValue::Known(common::stateTime(a.CreatedAt));
  model.CreatedBy = common::NullableString(a.CreatedBy);
}

namespace {

constexpr std::string_view kDescription =
    "Attaches a `velmora_iam_custom_policy` to a principal or resource (SPEC-054 D-AZ2-4). All inputs are "
    "immutable; a change re-creates the attachment (detach + attach).";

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

struct policyAttachmentShape {
  using Model = policyAttachmentModel;
  static constexpr const char* kTypeSuffix = "_iam_policy_attachment";
  static schema::Schema Schema(const base::Context& ctx) {
    schema::Schema s = resource_iam_policy_attachment::IamPolicyAttachmentResourceSchema(ctx);
    s.description = std::string(kDescription);
    s.markdown_description = std::string(kDescription);
    return s;
  }
  static constexpr const char* kDelete = "Delete policy attachment";
  static auto Delete(const common::frameTools& t, const base::Context& ctx, const Model& m) {
    return t.client.identity->DetachPolicyWithResponse(ctx, m.PolicyId.ValueString(), m.Id.ValueString());
  }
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
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics&) {
    gen::PolicyAttachRequest body;
    body.TargetKind = gen::PolicyAttachRequestTargetKind(m.TargetKind.ValueString());
    body.TargetRef = m.TargetRef.ValueString();
    const std::string policy = m.PolicyId.ValueString();
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_iam_policy_attachment create", .key = policyAttachmentIdempotency(m),
         .noun = "policy attachment"},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.identity->AttachPolicyWithResponse(ctx, policy, body, {editor});
        },
        &gen::AttachPolicyResponse::JSON201,
        [&](const gen::PolicyAttachment& created) { return findAttachment(ctx, t.client, policy, created.Id); });
  }
  static constexpr auto SyncCreated =
      static_cast<void (*)(policyAttachmentModel&, const gen::PolicyAttachment&)>(applyAPI);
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
            applyAPI(m, a);
            return true;
          }
          return false;
        },
        [&](const policyAttachmentModel& m) {
          return client->identity->ListPolicyAttachmentsWithResponse(ctx, m.PolicyId.ValueString());
        });
  }

  // Every input replaces the attachment: no change reaches here.
  void Update(const base::Context&, const resource::UpdateRequest&, resource::UpdateResponse&) override {}
};

}  // namespace

std::unique_ptr<resource::Resource> NewPolicyAttachmentResource() {
  return std::make_unique<policyAttachmentResource>();
}

}  // namespace iam
