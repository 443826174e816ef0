#include "internal/resources/iam/service_account.h"

#include <memory>
#include <string>
#include <utility>

#include "api/gen/identity.api.gen.h"
#include "codegen/generated/resource_iam_service_account_api.h"
#include "codegen/generated/resource_iam_service_account_key_api.h"
#include "internal/projectscope/projectscope.h"
#include "internal/resources/common/answers.h"
#include "internal/resources/common/client_api.h"
#include "internal/resources/common/create.h"
#include "internal/resources/common/model_values.h"
#include "internal/resources/common/resource_frame.h"
#include "internal/resources/iam/iam.h"
#include "internal/velmoraclient/idempotency.h"
#include "internal/velmoraclient/provider_data.h"

namespace iam {

namespace resource = tf::resource;
namespace types = tf::types;
using velmoraclient::StringOrEmpty;

gen::UpdateServiceAccountRequest buildServiceAccountUpdate(const serviceAccountModel& plan,
                                                           const serviceAccountModel& prior) {
  gen::UpdateServiceAccountRequest body;
  if (StringOrEmpty(plan.DisplayName) != StringOrEmpty(prior.DisplayName)) body.DisplayName = StringOrEmpty(plan.DisplayName);
  if (!plan.Description.IsUnknown() && StringOrEmpty(plan.Description) != StringOrEmpty(prior.Description)) {
    body.Description = StringOrEmpty(plan.Description);
  }
  if (Known(plan.State) && !plan.State.Equal(prior.State)) {
    body.State = gen::UpdateServiceAccountRequestState(plan.State.ValueString());
  }
  return body;
}

void applyCreatedKey(serviceAccountKeyModel& model, const gen::SigningKey& key) {
  model.Id = types::StringValue::Known(key.Id);
  if (key.Label) {
    model.Label = types::StringValue::Known(*key.Label);
  } else if (!Known(model.Label)) {
    model.Label = types::StringValue::Known("");
  }
  if (!Known(model.Ttl)) model.Ttl = types::StringValue::Known("");
  model.Secret = common::NullableString(key.Secret);
}

namespace {

// The update of what changed and the create (Create below); the read, the
// delete and the import are the description's.
struct serviceAccountShape : resource_iam_service_account::Frame {
  static constexpr const char* kUpdate = "Update service account";
  static auto Update(const common::frameTools& t, const base::Context& ctx, const Model& plan, const Model& prior,
                     tf::diag::Diagnostics&) {
    return t.client.identity->UpdateServiceAccountWithResponse(ctx, plan.ProjectId.ValueString(),
                                                               plan.Id.ValueString(),
                                                               buildServiceAccountUpdate(plan, prior));
  }
};

class serviceAccountResource final : public common::resourceFrame<serviceAccountShape> {
 public:
  using resourceFrame::resourceFrame;

  void Create(const base::Context& ctx, const resource::CreateRequest& req, resource::CreateResponse& resp) override {
    serviceAccountModel model;
    resp.diagnostics.Append(req.plan.Get(model));
    if (resp.diagnostics.HasError() || !velmoraclient::RequireClient(client, resp.diagnostics)) return;
    projectscope::Fill(&model.ProjectId, client->DefaultProject(), resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const serviceAccountModel plan = model;
    const gen::CreateServiceAccountRequest body = resource_iam_service_account::CreateBody(model, resp.diagnostics);
    if (resp.diagnostics.HasError()) return;
    const std::string project = model.ProjectId.ValueString();
    const auto got = common::CreateUnderKey(
        *client, logger_,
        {.what = "velmora_iam_service_account create", .key = resource_iam_service_account::CreateKey(model),
         .noun = "service account"},
        [&](const gen::RequestEditorFn& editor) {
          return client->identity->CreateServiceAccountWithResponse(ctx, project, body, {editor});
        },
        &gen::CreateServiceAccountResponse::JSON201,
        common::ReadBackBy(*client, &gen::ServiceAccount::Id, [&](const std::string& id) {
          return client->identity->GetServiceAccountWithResponse(ctx, project, id);
        }));
    if (!common::WriteCreated(ctx, resp, "Create service account", model, got, Shape::Sync)) {
      return;
    }
    // The create takes no state: a differing desired one follows as an update.
    if (Known(plan.State) && plan.State.ValueString() != got.object->State.Value()) {
      gen::UpdateServiceAccountRequest change;
      change.State = gen::UpdateServiceAccountRequestState(plan.State.ValueString());
      auto answer = client->identity->UpdateServiceAccountWithResponse(ctx, project, model.Id.ValueString(), change);
      // The account exists: when the update fails, it stays tracked, and the error taints it.
      const auto* updated = common::Record(*client, answer, "Create service account", resp.diagnostics);
      if (updated) Shape::Sync(model, *updated, resp.diagnostics);
      resp.diagnostics.Append(resp.state.Set(model));
    }
  }
};

// The label's copy, the create under the key's own key and the refused
// update; the read's call, the revoke and the import are the description's.
struct serviceAccountKeyShape : resource_iam_service_account_key::Frame {
  static void Sync(Model& m, const gen::SigningKey& key) {
    if (key.Label) m.Label = types::StringValue::Known(*key.Label);
  }

  static constexpr const char* kCreate = "Create signing key";
  static constexpr auto kProject = &Model::ProjectId;
  static auto Create(const common::frameTools& t, const base::Context& ctx, Model& m, tf::diag::Diagnostics& diags) {
    const gen::CreateSigningKeyRequest body = resource_iam_service_account_key::CreateBody(m, diags);
    const std::string project = m.ProjectId.ValueString();
    const std::string account = m.ServiceAccountId.ValueString();
    // The platform replays the whole answer, secret included, so a create
    // repeated after a lost answer gets the secret it made; the read, which
    // carries none, only judges: a key that reads 404 or revoked was the
    // replay of an earlier create, whose key was revoked since.
    return common::CreateUnderKey(
        t.client, t.logger,
        {.what = "velmora_iam_service_account_key create", .key = resource_iam_service_account_key::CreateKey(m),
         .noun = "signing key", .body = common::AnswerBody::kWithheld},
        [&](const gen::RequestEditorFn& editor) {
          return t.client.identity->CreateSigningKeyWithResponse(ctx, project, account, body, {editor});
        },
        &gen::CreateSigningKeyResponse::JSON201, common::KeepingTheAnswer([&](const gen::SigningKey& made) {
          return common::LiveRecord(t.client,
                                    t.client.identity->GetSigningKeyWithResponse(ctx, project, account, made.Id),
                                    [](const gen::SigningKey& now) { return !now.RevokedAt; });
        }));
  }
  static constexpr auto SyncCreated = applyCreatedKey;
};

class serviceAccountKeyResource final : public common::resourceFrame<serviceAccountKeyShape> {
 public:
  using resourceFrame::resourceFrame;

  void Update(const base::Context&, const resource::UpdateRequest&, resource::UpdateResponse& resp) override {
    resp.diagnostics.AddError("Update signing key",
                              "signing keys are immutable; use lifecycle.replace_triggered_by or destroy+create");
  }
};

}  // namespace

std::unique_ptr<resource::Resource> NewServiceAccountResource() { return std::make_unique<serviceAccountResource>(); }

std::unique_ptr<resource::Resource> NewServiceAccountKeyResource() {
  return std::make_unique<serviceAccountKeyResource>();
}

}  // namespace iam
